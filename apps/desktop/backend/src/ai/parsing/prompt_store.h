#pragma once

#include <string>
#include <string_view>

namespace qm::ai {

// The eight compiled-in prompts: a system and a user prompt for the whole capture, the
// numbered candidates, the Local AI split stage and the Local AI judge stage.
enum class PromptId {
  CAPTURE_SYSTEM_PROMPT,
  CAPTURE_USER_PROMPT,
  CANDIDATES_SYSTEM_PROMPT,
  CANDIDATES_USER_PROMPT,
  SPLIT_SYSTEM_PROMPT,
  SPLIT_USER_PROMPT,
  JUDGEMENT_SYSTEM_PROMPT,
  JUDGEMENT_USER_PROMPT,
};

// The prompt text, CR LF pairs turned into LF; built once on first use (safe from any
// thread), shared read-only for the life of the process.
const std::string& prompt_text(PromptId id);

// `text` with every `placeholder` replaced by `value` in one pass from left to right;
// inserted text is never searched again.
std::string fill_placeholder(std::string_view text, std::string_view placeholder,
                             std::string_view value);

}  // namespace qm::ai
