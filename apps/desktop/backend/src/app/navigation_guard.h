#pragma once

#include <string_view>

namespace qm {

// The web view may show only our own page: any URL of the asset scheme, or exactly
// "about:blank". Every other navigation (other schemes, file URLs, http servers, even
// on the loopback host) is refused.
bool is_allowed_navigation(std::string_view url);

}  // namespace qm
