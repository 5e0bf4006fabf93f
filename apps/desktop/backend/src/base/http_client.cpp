/*
 * Sends one HTTP request over libcurl and returns either the reply or an error in words. send()
 * sets up a handle and runs it to its end on the calling thread; meanwhile libcurl calls on_header
 * and on_data, which share one Transfer on send()'s stack. A callback that ends the transfer
 * records its reason there, and that reason wins over libcurl's own code. Other transfer failures
 * go to transport_error(), which must run while the handle is still open, since it reads its
 * measurements from it.
 */
#include "base/http_client.h"

#include "base/curl_library.h"
#include "base/log.h"
#include "base/proxy_choice.h"
#include "base/transport_failure.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace qm::http {

namespace {

// libcurl's calls; reached only after send() saw it loaded.
const CurlCalls& api() {
  return **curl_calls();
}

struct CurlDeleter {
  void operator()(CURL* handle) const { api().easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { api().slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, SlistDeleter>;

#ifdef QM_TEST_ENDPOINTS
std::mutex overrides_mutex;
TestOverrides overrides;
#endif

struct Transfer {
  const Request* request = nullptr;
  CURL* handle = nullptr;
  bool headers_told = false;
  Reply reply;
  // Body bytes accepted so far, counted even when on_body takes them and Reply::body stays empty.
  std::uint64_t received = 0;
  std::optional<ErrorKind> stopped;  // why a callback ended the transfer
};

// libcurl calls this for each complete header line, the status line and the closing blank line
// included. Any return value but the full size would make libcurl fail the transfer, so skipped
// lines report their size too.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // A new status line (after a 100 Continue) starts a new header block.
  if (line.starts_with("HTTP/")) {
    transfer.reply.headers.clear();
    return line.size();
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return line.size();
  std::string name(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  // "Content-Type: text/html" with its line end is stored as "content-type" and "text/html". A
  // name that comes twice keeps both entries, in order.
  transfer.reply.headers.emplace_back(std::move(name), std::string(value));
  return line.size();
}

// Hands the final status and headers to the caller once; false when it wants to stop.
bool tell_headers(Transfer& transfer) {
  if (transfer.headers_told || !transfer.request->on_headers) return true;
  // Set before the callback runs, so later body pieces and the call after the transfer do not tell
  // the headers again.
  transfer.headers_told = true;
  long status = 0;
  api().easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (transfer.request->on_headers(status, transfer.reply.headers)) return true;
  transfer.stopped = ErrorKind::Aborted;
  return false;
}

// Returning 0 for a piece that holds bytes makes libcurl stop with a write error. Each such return
// comes after `stopped` was set, which lets send() tell the cases apart.
size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view piece(data, size * count);
  if (!tell_headers(transfer)) return 0;
  const auto& limit = transfer.request->max_body_bytes;
  // Tested before the piece is counted or handed on: with a limit of 100 and 90 received, a piece
  // of 10 passes, while one of 11 is refused whole.
  if (limit && transfer.received + piece.size() > *limit) {
    transfer.stopped = ErrorKind::TooLarge;
    return 0;
  }
  transfer.received += piece.size();
  if (transfer.request->on_body) {
    if (!transfer.request->on_body(piece)) {
      transfer.stopped = ErrorKind::Aborted;
      return 0;
    }
  } else {
    transfer.reply.body.append(piece);
  }
  return piece.size();
}

Error plain_error(ErrorKind kind, std::string text) {
  return Error{kind, text, text};
}

// The words for a failed transfer, from libcurl's code and what it measured. libcurl's own
// words go to the log only.
Error transport_error(CURLcode code, const Request& request, CURL* handle, const std::string& proxy,
                      const char* library_detail) {
  TransportFacts facts;
  facts.code = code;
  facts.server = server_of(request.url);
  if (!proxy.empty()) facts.proxy = server_of(proxy);
  facts.library_text = api().easy_strerror(code);
  long os_error = 0;
  if (api().easy_getinfo(handle, CURLINFO_OS_ERRNO, &os_error) == CURLE_OK)
    facts.os_error = static_cast<int>(os_error);
  // libcurl reports 0 for a step that was not completed, which is read below as not connected.
  curl_off_t connect_time = 0;
  curl_off_t secure_time = 0;
  curl_off_t total_time = 0;
  char* address = nullptr;
  long proxy_error = CURLPX_OK;
  api().easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connect_time);
  api().easy_getinfo(handle, CURLINFO_APPCONNECT_TIME_T, &secure_time);
  api().easy_getinfo(handle, CURLINFO_TOTAL_TIME_T, &total_time);
  api().easy_getinfo(handle, CURLINFO_PRIMARY_IP, &address);
  api().easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &facts.proxy_status);
  api().easy_getinfo(handle, CURLINFO_PROXY_ERROR, &proxy_error);
  facts.proxy_error = static_cast<CURLproxycode>(proxy_error);
  facts.secure = ::strncasecmp(request.url.c_str(), "https://", 8) == 0;
  // For https the secure session is part of connecting.
  facts.connected = (facts.secure ? secure_time : connect_time) > 0;
  // For https this can be true while `connected` is false: the TCP connection was made but the TLS
  // handshake did not finish.
  facts.reached = connect_time > 0 || (address != nullptr && *address != '\0');
  const auto total = request.total_timeout;
  // libcurl measures in microseconds: 2,500,000 becomes 2,500 ms.
  const auto elapsed = std::chrono::milliseconds(total_time / 1000);
  // Picks the limit to report. Before the connection stood it is the smaller of the two, so 10 s
  // to connect and 30 s in total give 10 s; a total of 0 means no limit and must not win as the
  // minimum. Afterwards, a transfer that ended before its total is put down to the low-speed
  // window, if one is set.
  if (!facts.connected) {
    facts.limit =
        total.count() > 0 ? std::min(request.connect_timeout, total) : request.connect_timeout;
  } else if (request.low_speed_window.count() > 0 && (total.count() == 0 || elapsed < total)) {
    facts.stalled = true;
    facts.limit = request.low_speed_window;
  } else {
    facts.limit = total;
  }
  facts.elapsed = elapsed;
  std::string line = "HTTP request to " + facts.server;
  if (!facts.proxy.empty()) line += " through the proxy " + facts.proxy;
  line += " failed: " + facts.library_text;
  if (library_detail[0] != '\0') line += " (" + std::string(library_detail) + ")";
  append_log_line("WARN", line);
  return describe_transport_failure(facts);
}

}  // namespace

// Compares exactly against the lower-cased names, so asking with a capital letter finds nothing.
std::optional<std::string> Reply::header(std::string_view lower_name) const {
  for (const auto& [name, value] : headers)
    if (name == lower_name) return value;
  return std::nullopt;
}

#ifdef QM_TEST_ENDPOINTS
void set_test_overrides(TestOverrides next) {
  std::lock_guard lock(overrides_mutex);
  overrides = std::move(next);
}

TestOverrides current_test_overrides() {
  std::lock_guard lock(overrides_mutex);
  return overrides;
}
#endif

// Blocks until the transfer ends. `request` must stay unchanged until then, because libcurl and
// the callbacks read from it directly.
std::expected<Reply, Error> send(const Request& request) {
  if (auto loaded = curl_calls(); !loaded)
    return std::unexpected(plain_error(ErrorKind::Other, loaded.error()));
  CurlHandle curl(api().easy_init());
  if (!curl)
    return std::unexpected(plain_error(ErrorKind::Other, "the HTTP client could not start"));
  CURL* h = curl.get();
  Transfer transfer;
  transfer.request = &request;
  transfer.handle = h;

  api().easy_setopt(h, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for timeouts, which does not work reliably in a program with
  // several threads.
  api().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  api().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  api().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  api().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  api().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  api().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(request.connect_timeout.count()));
  // libcurl also takes 0 as no overall limit, so the value needs no special case.
  api().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout.count()));
  if (request.low_speed_window.count() > 0) {
    api().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl counts this in whole seconds: 2,500 ms becomes 2, and a window below 1,000 ms is
    // raised to 1, since 0 would turn the check off.
    api().easy_setopt(h, CURLOPT_LOW_SPEED_TIME,
                      std::max(1L, static_cast<long>(request.low_speed_window.count() / 1000)));
  }
  // The proxy is chosen here rather than by libcurl, so a failure can name it.
  const std::string proxy = request.no_proxy ? std::string() : proxy_for(request.url);
  // Set even when no proxy was chosen: left unset, libcurl would look in the environment itself
  // and could undo no_proxy.
  api().easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
  api().easy_setopt(h, CURLOPT_NOPROXY, "");
  char library_detail[CURL_ERROR_SIZE] = {};
  api().easy_setopt(h, CURLOPT_ERRORBUFFER, library_detail);
  // Lets libcurl give up early on a reply that declares too large a length; on_data still counts,
  // because a length need not be declared. The clamp keeps a huge limit from turning negative in
  // the signed type.
  if (request.max_body_bytes)
    api().easy_setopt(
        h, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::uint64_t>(*request.max_body_bytes, INT64_MAX)));

  CurlList headers;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    // Copies the line and returns the list's head, or null with the old list untouched. The old
    // pointer is therefore released only after success: a reset without the release would free the
    // very list that was just extended.
    curl_slist* grown = api().slist_append(headers.get(), line.c_str());
    if (!grown) return std::unexpected(plain_error(ErrorKind::Other, "out of memory"));
    headers.release();
    headers.reset(grown);
  }
  // libcurl's own "Expect: 100-continue" would stall small bodies on some servers.
  {
    // A name with nothing after the colon tells libcurl to leave out the header it would add
    // itself.
    curl_slist* grown = api().slist_append(headers.get(), "Expect:");
    if (!grown) return std::unexpected(plain_error(ErrorKind::Other, "out of memory"));
    headers.release();
    headers.reset(grown);
  }
  // libcurl keeps this pointer without copying the list, so the list has to outlive easy_perform.
  api().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "GET") {
    api().easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    // This changes only the method word. CURLOPT_POST below still sets up the body, so a PUT is
    // sent the way a POST is.
    if (request.method != "POST")
      api().easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    api().easy_setopt(h, CURLOPT_POST, 1L);
    // The body is not copied. Its size is given apart, so zero bytes inside it do not cut it
    // short.
    api().easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    api().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  api().easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  api().easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  api().easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
  api().easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

#ifdef QM_TEST_ENDPOINTS
  CurlList connect_to;
  TestOverrides active;
  {
    std::lock_guard lock(overrides_mutex);
    active = overrides;
  }
  for (const auto& entry : active.connect_to) {
    curl_slist* grown = api().slist_append(connect_to.get(), entry.c_str());
    if (!grown) return std::unexpected(plain_error(ErrorKind::Other, "out of memory"));
    connect_to.release();
    connect_to.reset(grown);
  }
  if (connect_to) api().easy_setopt(h, CURLOPT_CONNECT_TO, connect_to.get());
  if (!active.extra_ca_file.empty())
    api().easy_setopt(h, CURLOPT_CAINFO, active.extra_ca_file.c_str());
#endif

  CURLcode code = api().easy_perform(h);
  // A reply without a body never reaches on_data, so its headers are told here; if they were told
  // already, this does nothing.
  if (code == CURLE_OK && !tell_headers(transfer)) code = CURLE_ABORTED_BY_CALLBACK;
  // Comes before the test of `code`, where a stop from on_data shows only as a write error and
  // would be reported as a transport failure.
  if (transfer.stopped) {
    return std::unexpected(plain_error(*transfer.stopped, *transfer.stopped == ErrorKind::TooLarge
                                                              ? "the reply is larger than allowed"
                                                              : "the transfer was stopped"));
  }
  if (code != CURLE_OK)
    return std::unexpected(transport_error(code, request, h, proxy, library_detail));
  api().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &transfer.reply.status);
  return std::move(transfer.reply);
}

}  // namespace qm::http
