#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::utf8 {

// True when the bytes are well-formed UTF-8 (no surrogates, no overlongs).
bool is_valid(std::string_view text);

// Number of Unicode scalar values in valid UTF-8 text.
std::size_t scalar_count(std::string_view text);

// The first `limit` scalar values of valid UTF-8 text.
std::string_view take_scalars(std::string_view text, std::size_t limit);

// Appends the UTF-8 form of one scalar value.
void append_scalar(std::string& out, char32_t scalar);

}  // namespace qm::utf8
