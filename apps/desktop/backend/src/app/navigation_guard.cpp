#include "app/navigation_guard.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/app_config.h"

namespace qm {

namespace {

std::string lower_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  const bool valid = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                     std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                     });
  if (!valid) return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

#ifdef QM_DEV_SERVER
bool is_dev_server_url(std::string_view url) {
  return url.starts_with(kDevServerUrl);
}
#endif

}  // namespace

bool is_allowed_navigation(std::string_view url) {
  if (url == "about:blank") return true;
  if (lower_scheme(url) == kAssetScheme) return true;
#ifdef QM_DEV_SERVER
  if (is_dev_server_url(url)) return true;
#endif
  return false;
}

}  // namespace qm
