#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

// Failure texts of the two kinds of answer: classification, and the Local AI stages.
struct AnswerTexts {
  std::string_view invalid_json;  // followed by the reader's fault with line and column
  std::string_view missing_items;
};

inline constexpr AnswerTexts kClassificationTexts = {
    "AI returned invalid classification JSON: ",
    "AI classification JSON must include an items array."};
inline constexpr AnswerTexts kStageTexts = {"AI returned invalid JSON: ",
                                            "AI JSON must include an items array."};

// Strict standard JSON (no comments, no trailing commas, nothing after the value); the error
// is the fault with its line and column, e.g. "syntax error while parsing value - invalid
// literal at line 1, column 3".
Result<nlohmann::json> parse_strict_json(std::string_view text);

// The items list of an answer: cut out, parsed, then the `items` list of an object or a
// bare list. Fails with the given texts.
Result<nlohmann::json> read_items_list(std::string_view answer, const AnswerTexts& texts);

// The items list of a Local AI stage answer.
Result<nlohmann::json> parse_items_array(std::string_view answer);

}  // namespace qm::ai
