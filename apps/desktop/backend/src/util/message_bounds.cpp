/*
 * Measures raw command text by byte size and bracket depth in one pass, without building a JSON
 * value.
 */
#include "util/message_bounds.h"

#include <string>

namespace qm {

std::string message_too_large_text() {
  return "Command message is larger than " + std::to_string(kMessageByteLimit / (1024 * 1024)) +
         " MB, so the app did not run it.";
}

Status check_message_bounds(std::string_view text) {
  if (text.size() > kMessageByteLimit) return fail(message_too_large_text());
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // The byte after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMessageDepthLimit) {
        return fail("Command message nests deeper than " + std::to_string(kMessageDepthLimit) +
                    " levels, so the app did not run it.");
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The zero check keeps a stray closing bracket from wrapping the unsigned depth.
      --depth;
    }
  }
  return ok();
}

}  // namespace qm
