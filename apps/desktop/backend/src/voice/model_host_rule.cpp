#include "voice/model_host_rule.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace qm::voice {

namespace {

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string value(text);
  curl_free(text);
  return value;
}

struct SchemeAndHost {
  std::string scheme;
  std::string host;  // ASCII lower case
};

std::optional<SchemeAndHost> scheme_and_host(std::string_view address) {
  UrlHandle url(curl_url());
  if (!url) return std::nullopt;
  const std::string text(address);
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  for (char& c : *host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return SchemeAndHost{std::move(*scheme), std::move(*host)};
}

}  // namespace

bool is_allowed_model_host(std::string_view target, std::string_view model_url,
                           std::string_view cdn_suffix) {
  const auto to = scheme_and_host(target);
  if (!to || to->scheme != "https") return false;
  const auto model = scheme_and_host(model_url);
  if (model && to->host == model->host) return true;
  return !cdn_suffix.empty() && to->host.size() > cdn_suffix.size() &&
         to->host.ends_with(cdn_suffix);
}

Status model_download_redirect_policy(const std::vector<std::string>& visited,
                                      std::string_view target, std::string_view model_url,
                                      std::string_view cdn_suffix) {
  if (visited.size() > 2) return fail("too many redirects");
  if (!is_allowed_model_host(target, model_url, cdn_suffix))
    return fail("the download redirected to an unexpected host");
  return ok();
}

Result<std::string> resolve_location(std::string_view base, std::string_view location) {
  UrlHandle url(curl_url());
  if (!url) return fail("out of memory");
  const std::string from(base);
  const std::string to(location);
  if (curl_url_set(url.get(), CURLUPART_URL, from.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, to.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return fail("the redirect address is not valid");
  auto resolved = part(url.get(), CURLUPART_URL);
  if (!resolved) return fail("the redirect address is not valid");
  return *resolved;
}

}  // namespace qm::voice
