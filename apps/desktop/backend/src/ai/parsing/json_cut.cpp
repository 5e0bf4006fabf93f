/*
 * Cuts the JSON out of an answer that may have prose around it, with a separate error for each way
 * the cut can fail.
 */
#include "ai/parsing/json_cut.h"

#include "ai/parsing/text_rules.h"

namespace qm::ai {

Result<std::string> extract_json_text(std::string_view answer) {
  const auto text = trim_text(answer);
  if (text.empty()) return fail("AI returned an empty classification response.");
  const std::size_t start = text.find_first_of("{[");
  if (start == std::string_view::npos) return fail("AI response did not contain JSON.");
  const char closer = text[start] == '{' ? '}' : ']';
  const std::size_t end = text.rfind(closer);
  if (end == std::string_view::npos) return fail("AI response JSON was incomplete.");
  // Happens when the last closer comes before the opener, as in "} {", where `end` is 0 and
  // `start` is 2.
  if (end < start) return fail("AI response JSON was malformed.");
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace qm::ai
