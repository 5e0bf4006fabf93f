#pragma once

#include <cstddef>
#include <string_view>

namespace qm::voice {

// One scalar value of valid UTF-8 text at `pos`; `pos` moves past it.
inline char32_t next_scalar(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t value = lead & (0x3F >> extra);
  for (int i = 0; i < extra && pos < text.size(); ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  return value;
}

}  // namespace qm::voice
