#include "ai/pro/service_url.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "ai/parsing/text_rules.h"

namespace qm::pro {

namespace {

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// A part of the address; nothing when it is absent or empty.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string value(text);
  curl_free(text);
  if (value.empty()) return std::nullopt;
  return value;
}

bool is_loopback_host(std::string_view host) {
  return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace

bool is_service_url(std::string_view text) {
  // Text with blanks or control characters is no address (curl would take some of them).
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;
  UrlHandle url(curl_url());
  if (!url) return false;
  const std::string address(text);
  if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK)
    return false;
  const auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST);
  if (!scheme || !host) return false;
  const std::string lower_host = ai::ascii_lower(*host);
  if (lower_host.ends_with(".invalid")) return false;
  const std::string lower_scheme = ai::ascii_lower(*scheme);
  if (lower_scheme == "http") {
    if (!is_loopback_host(lower_host)) return false;
  } else if (lower_scheme != "https") {
    return false;
  }
  if (part(url.get(), CURLUPART_USER) || part(url.get(), CURLUPART_PASSWORD)) return false;
  return true;
}

}  // namespace qm::pro
