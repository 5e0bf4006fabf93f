/*
 * Trims and lower-cases UTF-8 text by whole code points instead of bytes. Trimming decodes one
 * scalar at an end, drops its bytes if it is white space and repeats; trim does the back first,
 * then the front. Trimmed views point into the caller's buffer, which must outlive them, while
 * to_lower returns a new string.
 */
#include "util/unicode_text.h"

#include <glib.h>

namespace qm::unicode {

namespace {

// Decodes the scalar that ends at text[end - 1] of valid UTF-8; sets its length.
char32_t decode_back(std::string_view text, std::size_t end, std::size_t& length) {
  // Needs `end` of at least 1. Continuation bytes have the form 10xxxxxx, so stepping back over
  // them finds the lead byte. For C2 A0 the length is 2 and the result is (0x02 << 6) | 0x20 =
  // 0xA0, a no-break space.
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  length = end - start;
  const auto lead = static_cast<unsigned char>(text[start]);
  char32_t c = length == 1   ? lead
               : length == 2 ? (lead & 0x1F)
               : length == 3 ? (lead & 0x0F)
                             : (lead & 0x07);
  for (std::size_t i = start + 1; i < end; ++i)
    c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return c;
}

char32_t decode_front(std::string_view text, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Keeps a sequence cut short by the end of the text from being read or removed past it.
  if (length > text.size()) length = text.size();
  char32_t c = length == 1   ? lead
               : length == 2 ? (lead & 0x1F)
               : length == 3 ? (lead & 0x0F)
                             : (lead & 0x07);
  for (std::size_t i = 1; i < length; ++i)
    c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return c;
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = 0;
    if (!is_white_space(decode_back(text, text.size(), length))) break;
    text.remove_suffix(length);
  }
  return text;
}

std::string_view trim(std::string_view text) {
  text = trim_end(text);
  while (!text.empty()) {
    std::size_t length = 0;
    if (!is_white_space(decode_front(text, length))) break;
    text.remove_prefix(length);
  }
  return text;
}

std::string to_lower(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // ASCII text, the empty string included, is lowered the same way in every locale; the GLib path
  // below can depend on the locale and change the byte length.
  if (ascii) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  // The size is passed because a view need not end in a null byte. GLib allocates the result,
  // which is copied and then freed.
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

}  // namespace qm::unicode
