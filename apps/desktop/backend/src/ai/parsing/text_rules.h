#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::ai {

// Text rules of AI sorting: trimming removes Unicode White_Space, counts are scalar values.

// The text without White_Space at either end. Safe on any bytes: a malformed sequence is
// never taken for white space.
std::string_view trim_text(std::string_view text);

// Number of scalar values of valid UTF-8 text.
std::size_t char_count(std::string_view text);

// The first `limit` scalar values of valid UTF-8 text.
std::string_view take_chars(std::string_view text, std::size_t limit);

// ASCII letters A-Z lowered; every other byte kept.
std::string ascii_lower(std::string_view text);

}  // namespace qm::ai
