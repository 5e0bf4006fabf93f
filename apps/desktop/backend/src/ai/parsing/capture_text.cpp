/*
 * Normalizes a pasted note into trimmed, non-empty lines, then applies the line and character
 * limits to the result, so blank lines and outer spaces don't count towards them.
 */
#include "ai/parsing/capture_text.h"

#include "ai/parsing/text_rules.h"

namespace qm::ai {

Result<std::string> prepare_capture_text(std::string_view text) {
  std::string joined;
  std::size_t lines = 0;
  std::size_t start = 0;
  // The `<=` allows a last pass at the very end: "a\n" gives "a" and then an empty piece, which is
  // dropped. `start` then becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto line = trim_text(text.substr(start, end - start));
    if (!line.empty()) {
      if (lines > 0) joined += '\n';
      joined += line;
      ++lines;
    }
    start = end + 1;
  }
  if (lines == 0) return fail("Enter at least one task to classify.");
  if (lines > kMaxCaptureLines) {
    return fail("Classify at most " + std::to_string(kMaxCaptureLines) + " task lines at once.");
  }
  if (char_count(joined) > kMaxCaptureChars) {
    return fail("AI classification input must stay under " + std::to_string(kMaxCaptureChars) +
                " characters.");
  }
  return joined;
}

}  // namespace qm::ai
