#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

// The parts of an absolute URL that settings and redirects are checked against.
struct UrlParts {
  std::string scheme;               // lower case
  std::optional<std::string> host;  // lower case; none when empty
  std::optional<std::string> port;  // only when written in the URL
  bool has_user = false;
  bool has_password = false;
  bool has_query = false;
  bool has_fragment = false;
  std::string text;  // the URL's standard text form
};

// The URL's parts, or the parser's description of why it is not one.
Result<UrlParts> parse_url(std::string_view text);

// The same URL with another host, in its standard text form.
Result<std::string> replace_url_host(std::string_view text, std::string_view host);

// A reference (such as a Location header) resolved against the URL it came from.
Result<std::string> resolve_url(std::string_view base, std::string_view reference);

// Whether the host is exactly localhost, 127.0.0.1, ::1 or [::1].
bool is_loopback_host(const UrlParts& url);

}  // namespace qm
