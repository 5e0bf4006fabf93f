#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::http {

// One request. Redirects are never followed: a 3xx comes back as a reply (read its
// "location" header). https certificates are always verified.
struct Request {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given
  std::string body;
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};  // 0: no overall limit
  std::chrono::milliseconds low_speed_window{0};    // >0: stop when under 1 byte/s this long
  // More body than this fails with TooLarge before the piece is handed on.
  std::optional<std::uint64_t> max_body_bytes;
  bool no_proxy = false;
  // When set, each received piece goes here instead of Reply::body; false stops the transfer.
  std::function<bool(std::string_view)> on_body;
  // When set, called once with the final status and headers before any body is handed on
  // (or at the end when there is none); false stops the transfer.
  std::function<bool(long status, const std::vector<std::pair<std::string, std::string>>& headers)>
      on_headers;
};

struct Reply {
  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, in order
  std::string body;

  // The first header of that (lower-case) name.
  std::optional<std::string> header(std::string_view lower_name) const;
};

// NotHttp: something answered, but not as a web service does.
enum class ErrorKind { Connect, Timeout, TooLarge, Aborted, Tls, NotHttp, Other };

// `detail` describes the transport failure in plain words with what to do about it;
// `cause` is the same without the advice, for a caller that gives its own. Neither holds
// request headers or body.
struct Error {
  ErrorKind kind = ErrorKind::Other;
  std::string detail;
  std::string cause;
};

std::expected<Reply, Error> send(const Request& request);

#ifdef QM_TEST_ENDPOINTS
// Test builds only: an extra trusted CA file and host mappings ("host:port:127.0.0.1:port")
// so a real host name still reaches a loopback fake and is still checked.
struct TestOverrides {
  std::string extra_ca_file;
  std::vector<std::string> connect_to;
};
void set_test_overrides(TestOverrides overrides);
TestOverrides current_test_overrides();
#endif

}  // namespace qm::http
