#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Standard base64 (the "+/" alphabet, "=" padding required, no white space);
// nothing for any other text.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace qm
