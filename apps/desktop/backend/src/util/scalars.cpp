/*
 * Converts between UTF-8 bytes and 32-bit scalar values, leaving the well-formedness rules to
 * is_valid.
 */
#include "util/scalars.h"

#include "util/utf8.h"

namespace qm::utf8 {

std::u32string to_scalars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    char32_t value = 0;
    if (c < 0x80) {
      n = 1;
      value = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      value = c & 0x07;
    }
    // A sequence cut off by the end of the text gives a shorter substr, which is_valid refuses.
    // Only one byte is skipped, so a good character right after a bad lead byte is still read.
    if (n == 0 || !is_valid(text.substr(i, n))) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    for (std::size_t k = 1; k < n; ++k) {
      // Each step adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out += value;
    i += n;
  }
  return out;
}

std::string from_scalars(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) append_scalar(out, c);
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace qm::utf8
