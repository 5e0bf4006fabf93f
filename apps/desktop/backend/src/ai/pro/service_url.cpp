#include "ai/pro/service_url.h"

#include "base/url.h"

namespace qm::pro {

bool is_service_url(std::string_view text) {
  // Text with blanks or control characters is no address (curl would take some of them).
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;
  const auto url = parse_url(text);
  if (!url || !url->host || url->host->ends_with(".invalid")) return false;
  if (url->scheme == "http") {
    if (!is_loopback_host(*url)) return false;
  } else if (url->scheme != "https") {
    return false;
  }
  return !url->has_user && !url->has_password;
}

}  // namespace qm::pro
