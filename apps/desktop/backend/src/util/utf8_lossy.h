#pragma once

#include <string>
#include <string_view>

namespace qm::utf8 {

// The text with every malformed byte sequence replaced by U+FFFD.
std::string to_valid(std::string_view bytes);

}  // namespace qm::utf8
