#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace qm::test {

// An httplib server (Server or SSLServer) on a free 127.0.0.1 port, stopped with the test.
template <class Server>
struct LoopbackServer {
  template <class... A>
  explicit LoopbackServer(A&&... args) : server(std::forward<A>(args)...) {}
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds, serves on a thread and returns once the server accepts (stop() before that is lost).
  void start() {
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
  }

  Server server;
  int port = 0;
  std::thread thread;
};

}  // namespace qm::test
