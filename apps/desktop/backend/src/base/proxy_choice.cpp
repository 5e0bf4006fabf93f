/*
 * Picks the proxy for a URL from environment variables, or none when the bypass list covers its
 * host. proxy_for() splits the URL, asks bypasses_proxy() first and only then looks for a proxy
 * variable. A host that parses as an IP address is compared with the list bit by bit, any other
 * host by name.
 */
#include "base/proxy_choice.h"

#include <arpa/inet.h>

#include <array>
#include <cstdlib>
#include <optional>

#include "base/url.h"

namespace qm::http {

namespace {

// A variable that is set but empty ends the search too: an empty https_proxy means no proxy, and
// all_proxy is not tried.
const char* first_set(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* value = std::getenv(name)) return value;
  return nullptr;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct Address {
  int family = 0;
  std::array<unsigned char, 16> bytes{};
};

std::optional<Address> address_of(std::string_view text) {
  const std::string copy(text);
  Address address;
  if (::inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET;
  } else if (::inet_pton(AF_INET6, copy.c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET6;
  } else {
    return std::nullopt;
  }
  return address;
}

// An address entry, with "/bits" when given; no bits (or 0) compares the whole address.
bool address_matches(const Address& host, std::string_view entry) {
  unsigned bits = 0;
  if (const auto slash = entry.find('/'); slash != std::string_view::npos) {
    bits = static_cast<unsigned>(std::atoi(std::string(entry.substr(slash + 1)).c_str()));
    entry = entry.substr(0, slash);
  }
  const auto network = address_of(entry);
  if (!network || network->family != host.family) return false;
  const unsigned width = host.family == AF_INET ? 32 : 128;
  if (bits == 0) bits = width;
  // Keeps the loop inside the 16 address bytes. A negative length has become a huge unsigned
  // number and is turned down here as well.
  if (bits > width) return false;
  for (unsigned i = 0; i < bits; ++i) {
    const unsigned char mask = static_cast<unsigned char>(0x80 >> (i % 8));
    if ((host.bytes[i / 8] & mask) != (network->bytes[i / 8] & mask)) return false;
  }
  return true;
}

bool name_matches(std::string_view host, std::string_view entry) {
  if (entry.ends_with('.')) entry.remove_suffix(1);
  if (entry.starts_with('.')) entry.remove_prefix(1);
  if (entry.size() == host.size()) return equals_ignoring_case(entry, host);
  return entry.size() < host.size() && host[host.size() - entry.size() - 1] == '.' &&
         equals_ignoring_case(entry, host.substr(host.size() - entry.size()));
}

}  // namespace

bool bypasses_proxy(std::string_view host, std::string_view no_proxy) {
  if (no_proxy.empty()) return false;
  if (no_proxy == "*") return true;
  // inet_pton takes no brackets, so "[::1]" has to become "::1" before it can be read as an
  // address.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  const auto address = address_of(host);
  if (!address && host.ends_with('.')) host.remove_suffix(1);
  std::size_t at = 0;
  while (at < no_proxy.size()) {
    const auto end = no_proxy.find_first_of(", \t", at);
    // Without a further separator the entry runs to the end of the list. Neighbouring separators,
    // as in "a, b", give an empty entry, which is skipped.
    const auto entry = no_proxy.substr(at, end == std::string_view::npos ? end : end - at);
    if (!entry.empty() && (address ? address_matches(*address, entry) : name_matches(host, entry)))
      return true;
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

std::string proxy_for(std::string_view url) {
  const auto parts = parse_url(url);
  if (!parts || !parts->host) return {};
  const char* no_proxy = first_set({"no_proxy", "NO_PROXY"});
  if (no_proxy && bypasses_proxy(*parts->host, no_proxy)) return {};
  const char* proxy = parts->scheme == "https"  ? first_set({"https_proxy", "HTTPS_PROXY"})
                      : parts->scheme == "http" ? first_set({"http_proxy"})
                                                : nullptr;
  if (!proxy) proxy = first_set({"all_proxy", "ALL_PROXY"});
  return proxy ? proxy : "";
}

}  // namespace qm::http
