/*
 * Reads the update feed into memory and streams a release into an open descriptor, both through
 * one redirect loop. send_following checks the scheme before each request, so a redirect cannot
 * lead off https, and it returns the first reply that is not a redirect, whatever its status. The
 * callers judge that status: fetch_feed moves on to its next address after a failure, while
 * download_into has a single address and gives up.
 */
#include "updater/release_fetch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/http_client.h"
#include "util/quoted_input.h"

namespace qm::updater {

namespace {

// Hops count from 0, so five redirects are followed and at most six requests sent; a redirect in
// the sixth reply is an error.
constexpr int kMaxRedirects = 5;

std::string transport_text(const http::Error& error, std::uint64_t max_bytes) {
  if (error.kind == http::ErrorKind::TooLarge) {
    return "it is larger than " + std::to_string(max_bytes) + " bytes";
  }
  return error.detail;
}

// The next address of a redirect: an absolute https address, or a path on the same host.
Result<std::string> redirect_target(const std::string& from, const http::Reply& reply) {
  const auto location = reply.header("location");
  if (!location || location->empty()) return fail("a redirect names no address");
  if (location->starts_with("https://")) return *location;
  // A location such as "//host/path" would name another host without a scheme, so it is refused
  // below rather than joined as a path.
  if (location->starts_with("/") && !location->starts_with("//")) {
    // Searching past the scheme finds the slash that ends the host: from host/a/b, "/c" leads to
    // host/c. Without such a slash, npos keeps the whole address.
    const auto host_end = from.find('/', std::string_view("https://").size());
    return from.substr(0, host_end) + *location;
  }
  return fail("a redirect leads to an address that is not https: \"" + quoted_input(*location) +
              "\"");
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Sends `request`, following redirects; `restart` runs before each attempt.
Result<http::Reply> send_following(http::Request request, std::uint64_t max_bytes,
                                   const std::function<Status()>& restart) {
  for (int hop = 0;; ++hop) {
    if (!request.url.starts_with("https://")) {
      return fail("the address is not https: \"" + quoted_input(request.url) + "\"");
    }
    if (restart) {
      if (auto cleared = restart(); !cleared) return fail(cleared.error());
    }
    auto reply = http::send(request);
    if (!reply) return fail(transport_text(reply.error(), max_bytes));
    if (!is_redirect(reply->status)) return *reply;
    if (hop == kMaxRedirects) return fail("too many redirects");
    auto next = redirect_target(request.url, *reply);
    if (!next) return fail(next.error());
    request.url = std::move(*next);
  }
}

}  // namespace

Result<std::optional<std::string>> fetch_feed(const std::vector<std::string>& endpoints) {
  std::string last_error = "read the update feed: no address is set";
  for (const auto& endpoint : endpoints) {
    http::Request request;
    request.url = endpoint;
    request.headers = {{"accept", "application/json"}};
    request.max_body_bytes = kMaxFeedBytes;
    auto reply = send_following(std::move(request), kMaxFeedBytes, {});
    if (!reply) {
      last_error = "read the update feed: " + reply.error();
      continue;
    }
    // 204 is an answer, not a failure, so the remaining addresses are not asked.
    if (reply->status == 204) return std::optional<std::string>();
    if (reply->status != 200) {
      last_error = "read the update feed: the server answered " + std::to_string(reply->status);
      continue;
    }
    return std::optional<std::string>(std::move(reply->body));
  }
  // Only the last address's failure is reported; with an empty list the initial text stands.
  return fail(last_error);
}

Status download_into(const std::string& url, int fd, std::uint64_t max_bytes) {
  off_t written = 0;
  int write_error = 0;
  http::Request request;
  request.url = url;
  request.headers = {{"accept", "application/octet-stream"}};
  request.total_timeout = std::chrono::milliseconds(0);
  request.low_speed_window = std::chrono::seconds(60);
  request.max_body_bytes = max_bytes;
  request.on_body = [&](std::string_view piece) {
    while (!piece.empty()) {
      // Writing at an explicit offset lets restart rewind by zeroing written, whatever the
      // descriptor's own position; a short write continues with the rest of the piece.
      const ssize_t n = ::pwrite(fd, piece.data(), piece.size(), written);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        write_error = errno;
        return false;
      }
      written += n;
      piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
  // Each attempt starts an empty file: a redirect's own body is not the release.
  auto restart = [&]() -> Status {
    written = 0;
    if (::ftruncate(fd, 0) != 0) return fail(std::strerror(errno));
    return ok();
  };
  auto reply = send_following(std::move(request), max_bytes, restart);
  // Checked before the reply, so a failed write is reported with its own cause instead of as a
  // transfer error. After a failure the file may hold part of a body.
  if (write_error != 0) {
    return fail("download the update: write the file: " + std::string(std::strerror(write_error)));
  }
  if (!reply) return fail("download the update: " + reply.error());
  if (reply->status != 200) {
    return fail("download the update: the server answered " + std::to_string(reply->status));
  }
  return ok();
}

}  // namespace qm::updater
