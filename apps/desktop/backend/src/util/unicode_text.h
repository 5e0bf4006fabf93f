#pragma once

#include <string>
#include <string_view>

namespace qm::unicode {

// White_Space property of one scalar value.
bool is_white_space(char32_t c);

// Valid UTF-8 text without white space (Unicode) at its end / at both ends.
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);

// Valid UTF-8 text lower-cased by the full Unicode rules.
std::string to_lower(std::string_view text);

}  // namespace qm::unicode
