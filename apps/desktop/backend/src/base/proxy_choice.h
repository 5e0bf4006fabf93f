#pragma once

#include <string>
#include <string_view>

namespace qm::http {

// The proxy a request to `url` goes through, chosen from the environment the way libcurl
// chooses it: <scheme>_proxy (for https also HTTPS_PROXY; http_proxy only in lower case),
// then all_proxy or ALL_PROXY, none when no_proxy (or NO_PROXY) names the host. Empty: none.
std::string proxy_for(std::string_view url);

// Whether a no_proxy list sends requests to `host` (lower case, an IPv6 address in
// brackets or not) straight to it: "*", a host or domain ("example.com" also covers
// "www.example.com"), or an address with an optional "/bits" prefix length.
bool bypasses_proxy(std::string_view host, std::string_view no_proxy);

}  // namespace qm::http
