/*
 * Serves connections from one thread that polls the listener, a wake-up pipe and each connection
 * taken. Depending on the mode it sends the fixed bytes on accept, after the request head, or not
 * at all. Connections stay open after that, and the destructor wakes the thread, joins it and then
 * closes the descriptors.
 */
#include "support/raw_loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace qm::test {

RawLoopbackServer::RawLoopbackServer(Mode mode, std::string bytes)
    : mode_(mode), bytes_(std::move(bytes)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in `address` is 0, so the kernel picks a free one and getsockname reads it back.
  socklen_t size = sizeof address;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  ::listen(listener_, 8);
  port_ = ntohs(address.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  thread_ = std::thread([this] { serve(); });
}

// The byte in the pipe ends a poll that has no timeout. Descriptors are closed after the join
// because the thread uses them, and `taken_`, until it returns.
RawLoopbackServer::~RawLoopbackServer() {
  (void)::write(wake_[1], "x", 1);
  thread_.join();
  for (const int fd : taken_) ::close(fd);
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string RawLoopbackServer::url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

void RawLoopbackServer::serve() {
  // The first two slots are fixed, so the connection in `watched[i]` has its text in `heads[i -
  // 2]`; both lists must grow together.
  std::vector<pollfd> watched{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  std::vector<std::string> heads;  // what each taken connection sent so far
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        taken_.push_back(fd);
        // MSG_NOSIGNAL keeps a peer that has already closed from ending the test process with
        // SIGPIPE.
        if (mode_ == Mode::Greet) (void)::send(fd, bytes_.data(), bytes_.size(), MSG_NOSIGNAL);
        watched.push_back({fd, POLLIN, 0});
        heads.emplace_back();
      }
    }
    for (std::size_t i = 2; i < watched.size(); ++i) {
      // A connection added in this round still has `revents` 0 and waits for the next poll.
      if (watched[i].revents == 0) continue;
      char buffer[4096];
      const auto got = ::recv(watched[i].fd, buffer, sizeof buffer, 0);
      std::string& head = heads[i - 2];
      // Text is gathered across reads, so an empty line split between two of them is still found.
      if (got > 0) head.append(buffer, static_cast<std::size_t>(got));
      const bool ended = head.find("\r\n\r\n") != std::string::npos;
      if (got > 0 && mode_ == Mode::Answer && ended)
        (void)::send(watched[i].fd, bytes_.data(), bytes_.size(), MSG_NOSIGNAL);
      // poll ignores a negative descriptor, so this slot falls quiet and the answer goes out once.
      // The real descriptor remains in `taken_`, which keeps the connection open.
      if (got <= 0 || ended) watched[i].fd = -1;  // nothing more to do for it
    }
  }
}

}  // namespace qm::test
