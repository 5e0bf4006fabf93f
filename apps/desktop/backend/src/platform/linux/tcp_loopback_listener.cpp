/*
 * Serves TCP connections on the IPv4 loopback address with time-limited waits. listen() binds a
 * socket, the listener hands out connections through accept(), and both accept() and read_some()
 * first wait in wait_readable() before making the system call. The listener is non-blocking and
 * accepted connections are blocking, so write_all() may wait for a slow peer. Call finish() after
 * the last write to close in an orderly way.
 */
#include "platform/linux/tcp_loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "util/unique_fd.h"

namespace qm::platform {

namespace {

using std::chrono::milliseconds;

// What the peer may still send after the answer before the connection is closed anyway.
constexpr milliseconds kDrainLimit{1'000};
// 1 MiB, which bounds the drain by volume as the time limit bounds it by duration.
constexpr std::size_t kDrainBytes = 1 << 20;

std::string cause(int error) {
  return std::strerror(error);
}

// poll takes a negative time-out as "wait forever", so a limit that has already passed becomes 0,
// an immediate check.
int poll_ms(milliseconds limit) {
  return static_cast<int>(std::max<milliseconds::rep>(0, limit.count()));
}

// Waits until the descriptor is readable: true when it is, false on time-out.
Result<bool> wait_readable(int fd, milliseconds limit) {
  pollfd entry{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, poll_ms(limit));
    // Hang-ups and socket errors also count as ready; the recv or accept4 that follows reports
    // them.
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return fail(cause(errno));
  }
}

class TcpConnection final : public LoopbackConnection {
 public:
  explicit TcpConnection(UniqueFd fd) : fd_(std::move(fd)) {}

  // The buffer must not be empty: recv would return 0 for it, which callers read as the peer
  // having ended its side.
  Result<std::optional<std::size_t>> read_some(std::span<char> buffer,
                                               milliseconds limit) override {
    auto ready = wait_readable(fd_.get(), limit);
    if (!ready) return fail(ready.error());
    if (!*ready) return std::nullopt;
    for (;;) {
      const ssize_t got = ::recv(fd_.get(), buffer.data(), buffer.size(), 0);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return fail(cause(errno));
    }
  }

  Status write_all(std::string_view bytes) override {
    while (!bytes.empty()) {
      // send may take only part of the bytes, so the loop drops what was sent and goes on.
      // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
      // process.
      const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        return fail(cause(errno));
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return ok();
  }

  void finish() override {
    if (!fd_) return;
    ::shutdown(fd_.get(), SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
    char scrap[4096];
    std::size_t drained = 0;
    while (drained < kDrainBytes) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      // Time left is cut to whole milliseconds, so less than one counts as none. Each read gets
      // only the remainder: after 300 ms of draining, the next waits at most 700 ms.
      if (left.count() <= 0) break;
      auto got = read_some(scrap, left);
      if (!got || !*got || **got == 0) break;
      drained += **got;
    }
    // Leaves fd_ empty, so a second finish() returns at once.
    fd_.reset();
  }

 private:
  UniqueFd fd_;
};

class TcpListener final : public LoopbackListener {
 public:
  explicit TcpListener(UniqueFd fd) : fd_(std::move(fd)) {}

  Result<std::uint16_t> port() const override {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // The socket was bound to port 0, so the port the system picked has to be asked for; it comes
    // in network byte order.
    if (::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return fail(cause(errno));
    return ntohs(address.sin_port);
  }

  Result<std::unique_ptr<LoopbackConnection>> accept(milliseconds wait) override {
    auto ready = wait_readable(fd_.get(), wait);
    if (!ready) return fail(ready.error());
    if (!*ready) return nullptr;
    for (;;) {
      // The waiting connection can vanish between poll and this call; on the non-blocking listener
      // that gives EAGAIN rather than a hang. A nullptr can thus come before the wait is over.
      UniqueFd connection(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (connection) return std::make_unique<TcpConnection>(std::move(connection));
      // A connection that went away before it was taken is not a failure of the listener.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) return nullptr;
      if (errno != EINTR) return fail(cause(errno));
    }
  }

 private:
  UniqueFd fd_;
};

}  // namespace

Result<std::unique_ptr<LoopbackListener>> TcpLoopbackListeners::listen() {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return fail(cause(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return fail(cause(errno));
  if (::listen(fd.get(), SOMAXCONN) != 0) return fail(cause(errno));
  return std::make_unique<TcpListener>(std::move(fd));
}

}  // namespace qm::platform
