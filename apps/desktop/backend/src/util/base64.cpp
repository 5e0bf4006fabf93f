/*
 * Decodes base64 strictly, four characters at a time, through a lookup table built at compile
 * time. Each group gathers four six-bit values into 24 bits and yields up to three bytes; a
 * deviation anywhere gives nothing rather than a partial result.
 */
#include "util/base64.h"

#include <array>
#include <cstdint>

namespace qm {

namespace {

constexpr std::array<std::int8_t, 256> make_table() {
  std::array<std::int8_t, 256> table{};
  // -1 marks characters outside the alphabet. "=" is among them, so it is refused anywhere but in
  // the final padding slots.
  table.fill(-1);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr auto kValues = make_table();

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // The length is a multiple of four here, so a non-empty text makes size() - 2 a valid index.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      const bool pad_slot = last && j >= 4 - padding;
      if (pad_slot) {
        if (c != '=') return std::nullopt;
        group <<= 6;
        continue;
      }
      const auto value = kValues[static_cast<unsigned char>(c)];
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    // Bits under the padding must be zero, so one text has one meaning.
    if ((padding == 1 && last && (group & 0xFF) != 0) ||
        (padding == 2 && last && (group & 0xFFFF) != 0)) {
      return std::nullopt;
    }
    // "TWE=" gives 19, 22, 4 and a zero slot, so the group is 0x4D6100: 0x4D and 0x61 ("Ma") are
    // written and the third byte is dropped.
    out.push_back(static_cast<char>(group >> 16));
    if (!(last && padding == 2)) out.push_back(static_cast<char>((group >> 8) & 0xFF));
    if (!(last && padding >= 1)) out.push_back(static_cast<char>(group & 0xFF));
  }
  return out;
}

}  // namespace qm
