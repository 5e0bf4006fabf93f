/*
 * Walks the text scalar by scalar, tracking bracket depth and one pending blank.
 */
#include "voice/clean_transcript.h"

#include "util/unicode_text.h"
#include "util/utf8.h"
#include "voice/scalar_walk.h"

namespace qm::voice {

std::string clean_transcript(std::string_view text) {
  std::string out;
  std::size_t depth = 0;
  bool pending_space = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = next_scalar(text, pos);
    if (c == '[' || c == '(') {
      ++depth;
      continue;
    }
    // Bracket kinds are not matched, so "[a)" closes; a closer at depth 0 stays as text.
    if ((c == ']' || c == ')') && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    if (unicode::is_white_space(c)) {
      // Written only before a later character, so no blank leads or trails.
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    utf8::append_scalar(out, c);
  }
  return out;
}

}  // namespace qm::voice
