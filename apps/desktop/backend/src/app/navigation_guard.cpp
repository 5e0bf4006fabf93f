#include "app/navigation_guard.h"

#include <string>

#include "base/app_config.h"

namespace qm {

namespace {

bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Whether the URL's origin is exactly the page's own: the asset scheme, then the asset
// host with no user part and no port, then the end or a path, query or fragment. Any
// other host of the scheme serves nothing and would strand the view on an error page.
bool is_page_origin(std::string_view url) {
  const std::string prefix = std::string(kAssetScheme) + "://";
  if (url.size() < prefix.size() ||
      !equals_ascii_ignoring_case(url.substr(0, prefix.size()), prefix)) {
    return false;
  }
  const std::string_view rest = url.substr(prefix.size());
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  return equals_ascii_ignoring_case(authority, kAssetHost);
}

#ifdef QM_DEV_SERVER
bool is_dev_server_url(std::string_view url) {
  return url.starts_with(kDevServerUrl);
}
#endif

}  // namespace

bool is_allowed_navigation(std::string_view url) {
  if (url == "about:blank") return true;
  if (is_page_origin(url)) return true;
#ifdef QM_DEV_SERVER
  if (is_dev_server_url(url)) return true;
#endif
  return false;
}

}  // namespace qm
