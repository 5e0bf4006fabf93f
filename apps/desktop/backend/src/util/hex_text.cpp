/*
 * Writes each byte as two digits, high half first, so 0x4D becomes "4d".
 */
#include "util/hex_text.h"

namespace qm {

std::string hex_text(const unsigned char* bytes, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace qm
