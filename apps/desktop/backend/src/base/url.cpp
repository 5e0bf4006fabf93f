/*
 * Takes URLs apart, changes their host and resolves references with libcurl's URL parser. Each
 * public function that takes text starts with parsed, which checks that the library is loaded and
 * gives an owning handle; part and whole then copy text out of it. A handle lives for one call, so
 * calls share nothing but the library's function table.
 */
#include "base/url.h"

#include "base/curl_library.h"

#include <memory>

namespace qm {

namespace {

// libcurl's calls; reached only after parsed() saw it loaded.
const http::CurlCalls& api() {
  // The first star takes the value out of the result without checking for an error, and the second
  // follows it to the table.
  return **http::curl_calls();
}

struct UrlFree {
  void operator()(CURLU* url) const { api().url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// Only A to Z change, whatever the locale; bytes of non-ASCII names stay as they are.
std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  // A part that the URL lacks comes back as an error code, hence nullopt. With flags of 0 libcurl
  // adds no default port, so a port shows only when written.
  if (api().url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string value(text);
  // libcurl allocated the text, so its own free must release it, after the copy is made.
  api().free(text);
  return value;
}

Status set_url(CURLU* url, std::string_view text) {
  // libcurl needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  const CURLUcode code =
      api().url_set(url, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
  if (code != CURLUE_OK) return fail(api().url_strerror(code));
  return ok();
}

Result<UrlHandle> parsed(std::string_view text) {
  // This must come before the first use of api(), which does not check.
  if (auto loaded = http::curl_calls(); !loaded) return fail(loaded.error());
  UrlHandle url(api().url());
  if (!url) return fail("out of memory");
  if (auto set = set_url(url.get(), text); !set) return fail(set.error());
  return url;
}

Result<std::string> whole(CURLU* url) {
  auto text = part(url, CURLUPART_URL);
  if (!text) return fail("the address has no text form");
  return *text;
}

}  // namespace

Result<UrlParts> parse_url(std::string_view text) {
  auto url = parsed(text);
  if (!url) return fail(url.error());
  UrlParts parts;
  parts.scheme = ascii_lower(part(url->get(), CURLUPART_SCHEME).value_or(""));
  // An empty host, as a file URL can have, is stored as none.
  if (auto host = part(url->get(), CURLUPART_HOST); host && !host->empty())
    parts.host.emplace(ascii_lower(std::move(*host)));
  parts.port = part(url->get(), CURLUPART_PORT);
  parts.has_user = part(url->get(), CURLUPART_USER).has_value();
  parts.has_password = part(url->get(), CURLUPART_PASSWORD).has_value();
  parts.has_query = part(url->get(), CURLUPART_QUERY).has_value();
  parts.has_fragment = part(url->get(), CURLUPART_FRAGMENT).has_value();
  auto text_form = whole(url->get());
  if (!text_form) return fail(text_form.error());
  parts.text = std::move(*text_form);
  return parts;
}

Result<std::string> replace_url_host(std::string_view text, std::string_view host) {
  auto url = parsed(text);
  if (!url) return fail(url.error());
  const std::string copy(host);
  const CURLUcode code = api().url_set(url->get(), CURLUPART_HOST, copy.c_str(), 0);
  if (code != CURLUE_OK) return fail(api().url_strerror(code));
  return whole(url->get());
}

Result<std::string> resolve_url(std::string_view base, std::string_view reference) {
  auto url = parsed(base);
  if (!url) return fail(url.error());
  // Setting a URL on a handle that already holds one resolves it: "c" against the path /a/b gives
  // /a/c, while an absolute reference replaces everything.
  if (auto set = set_url(url->get(), reference); !set) return fail(set.error());
  return whole(url->get());
}

bool is_loopback_host(const UrlParts& url) {
  if (!url.host) return false;
  const std::string& host = *url.host;
  return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

}  // namespace qm
