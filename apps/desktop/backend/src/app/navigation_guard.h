#pragma once

#include <string_view>

namespace qm {

// The web view may show only our own page: a URL of exactly the page's origin (the asset
// scheme and host, letter case ignored), or exactly "about:blank". Every other navigation
// (other hosts of the scheme, other schemes, file URLs, http servers, even on the loopback
// host) is refused.
bool is_allowed_navigation(std::string_view url);

}  // namespace qm
