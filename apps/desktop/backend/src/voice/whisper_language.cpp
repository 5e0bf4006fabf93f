/*
 * Reduces a voice language id to a code the model list contains, or builds an error that quotes
 * the id. The quoting walks the text one scalar at a time and escapes what would be invisible or
 * ambiguous in a message.
 */
#include "voice/whisper_language.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "util/utf8.h"
#include "voice/scalar_walk.h"

namespace qm::voice {

namespace {

constexpr std::array<std::string_view, 17> kModelLanguages = {"ar", "de", "en", "es", "fr", "hi",
                                                              "id", "it", "ja", "ko", "nl", "pl",
                                                              "pt", "ru", "sv", "vi", "zh"};

bool unprintable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

}  // namespace

// Expects valid UTF-8, as next_scalar does.
std::string quoted_language_id(std::string_view id) {
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < id.size()) {
    const char32_t c = next_scalar(id, pos);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (unprintable(c)) {
          char escaped[16];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
          out += escaped;
        } else
          utf8::append_scalar(out, c);
    }
  }
  return out + "\"";
}

Result<std::string> whisper_language_code(std::string_view id) {
  // Keeps what precedes the first separator: "en-US" gives "en", and "de" stays whole. An id
  // starting with a separator gives an empty code, which the list lacks.
  std::string code(id.substr(0, std::min(id.find_first_of("-_"), id.size())));
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (std::ranges::find(kModelLanguages, code) != kModelLanguages.end()) return code;
  return fail("Voice input does not offer the language " + quoted_language_id(id) + ".");
}

}  // namespace qm::voice
