#pragma once

#include <string>
#include <string_view>

namespace qm::utf8 {

// The scalar values of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string to_scalars(std::string_view text);

std::string from_scalars(std::u32string_view scalars);

// Unicode White_Space property.
bool is_white_space(char32_t c);

}  // namespace qm::utf8
