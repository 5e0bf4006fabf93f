#pragma once

#include <string>
#include <thread>
#include <vector>

namespace qm::test {

// A 127.0.0.1 listener that speaks no protocol of its own: it answers every connection with
// fixed bytes, or holds it open in silence, until it is destroyed.
class RawLoopbackServer {
 public:
  enum class Mode {
    Greet,   // writes the bytes as soon as a connection is taken
    Answer,  // writes them after the request head (up to an empty line)
    Silent,  // never writes
  };
  RawLoopbackServer(Mode mode, std::string bytes = {});
  ~RawLoopbackServer();
  RawLoopbackServer(const RawLoopbackServer&) = delete;
  RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& scheme, const std::string& path = "/") const;

 private:
  void serve();

  Mode mode_;
  std::string bytes_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::vector<int> taken_;
  std::thread thread_;
};

}  // namespace qm::test
