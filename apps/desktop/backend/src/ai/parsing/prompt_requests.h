#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

// One request to the Local AI server.
struct LocalChatRequest {
  std::string user_prompt;
  std::optional<std::uint32_t> max_output_tokens;
  nlohmann::json output_schema;
  std::string_view system_prompt;  // a compiled-in prompt (lives as long as the process)
  std::string_view schema_name;
};

// What a cloud classification sends besides the user prompt.
struct CloudClassificationPrompt {
  std::string_view system_prompt;  // as stored, ending in its line feed
  nlohmann::json output_schema;
  std::uint32_t max_output_tokens = 0;
};

// True only for the segmentation value "atomize", byte for byte: the whole-capture prompts.
bool whole_capture_requested(std::optional<std::string_view> segmentation);

// The whole-capture user prompt with the prepared capture in place of {input}.
std::string capture_user_prompt(std::string_view prepared_capture);

// The numbered-candidates user prompt with the prepared capture in place of {input}.
std::string candidates_user_prompt(std::string_view prepared_capture);

// System prompt, schema and output-token limit (4000 whole capture, 1200 candidates).
CloudClassificationPrompt cloud_classification_prompt(bool whole_capture);

// Classification on the Local AI server: schema named, no token limit.
LocalChatRequest local_classification_request(std::string_view user_prompt, bool whole_capture);

// The split stage for a capture already checked by prepare_capture_text.
LocalChatRequest split_request(std::string_view prepared_capture);

// The judge stage; checks the task list (at most 50 lines, 12000 characters) and the two
// dates (one line, at most 60 characters) first.
Result<LocalChatRequest> judgement_request(std::string_view tasks, std::string_view today,
                                           std::string_view urgent_through);

}  // namespace qm::ai
