#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace qm::ai {

// Names a structured-output request gives its schema.
inline constexpr std::string_view kClassificationSchemaName = "quillmark_task_classification";
inline constexpr std::string_view kSplitSchemaName = "quillmark_task_split";
inline constexpr std::string_view kJudgementSchemaName = "quillmark_task_judgement";

// The answer schemas: an object whose required `items` is a list of item objects. They state
// only types and required keys; ranges and the item count are the parsers' job. Written, like
// every request body, with object keys in byte order; the `required` lists keep their order.
nlohmann::json capture_output_schema();
nlohmann::json candidates_output_schema();
nlohmann::json split_output_schema();
nlohmann::json judgement_output_schema();

}  // namespace qm::ai
