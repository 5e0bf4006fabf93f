#include "ai/parsing/text_rules.h"

#include "util/scalars.h"
#include "util/utf8.h"

namespace qm::ai {

namespace {

bool is_continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

std::size_t expected_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Length of the white-space scalar at the front, or 0.
std::size_t leading_space(std::string_view text) {
  const std::size_t n = expected_length(static_cast<unsigned char>(text.front()));
  if (n == 0 || n > text.size()) return 0;
  const auto piece = text.substr(0, n);
  if (!utf8::is_valid(piece)) return 0;
  return utf8::is_white_space(utf8::to_scalars(piece).front()) ? n : 0;
}

// Length of the white-space scalar at the end, or 0.
std::size_t trailing_space(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 &&
         is_continuation(static_cast<unsigned char>(text[start])))
    --start;
  const auto piece = text.substr(start);
  if (expected_length(static_cast<unsigned char>(piece.front())) != piece.size()) return 0;
  if (!utf8::is_valid(piece)) return 0;
  return utf8::is_white_space(utf8::to_scalars(piece).front()) ? piece.size() : 0;
}

}  // namespace

std::string_view trim_text(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = leading_space(text);
    if (n == 0) break;
    text.remove_prefix(n);
  }
  while (!text.empty()) {
    const std::size_t n = trailing_space(text);
    if (n == 0) break;
    text.remove_suffix(n);
  }
  return text;
}

std::size_t char_count(std::string_view text) {
  return utf8::scalar_count(text);
}

std::string_view take_chars(std::string_view text, std::size_t limit) {
  return utf8::take_scalars(text, limit);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace qm::ai
