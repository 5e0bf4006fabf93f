#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/test_tls.h"

namespace qm::test {

// Holds the body after `after` bytes until released.
struct ModelGate {
  std::mutex mutex;
  std::condition_variable cv;
  std::uint64_t after = UINT64_MAX;
  bool open = false;
  std::atomic<bool> reached{false};

  void wait_at(std::uint64_t offset);
  void release();
  // Arms the gate again: the next body waits after `offset` bytes.
  void hold_at(std::uint64_t offset);
};

// The speech-model host and its delivery hosts (huggingface.co, cdn-lfs.hf.co, cdn2.hf.co,
// cdn3.hf.co) on one loopback HTTPS server, installed as this process's test overrides.
// Serves the generated model body (support/model_body.h) of `body_size` bytes, or `body`.
class FakeModelHost {
 public:
  static constexpr const char* kPath = "/m/resolve/rev/ggml-small-q5_1.bin";
  static constexpr const char* kDeliverySuffix = ".hf.co";

  FakeModelHost();
  ~FakeModelHost();
  FakeModelHost(const FakeModelHost&) = delete;
  FakeModelHost& operator=(const FakeModelHost&) = delete;

  std::string url() const { return std::string("https://huggingface.co") + kPath; }
  // Serves these bytes from now on.
  void serve(std::string bytes);
  // SHA-256 (hex) of the bytes served when `wrong_bytes` is off.
  std::string sha256() const;

  std::uint64_t body_size = 0;
  std::size_t piece_size = 64 * 1024;
  std::chrono::milliseconds pace{0};     // pause before each piece
  std::atomic<bool> wrong_bytes{false};  // other bytes of the same length
  int status = 200;
  std::map<std::string, std::string> redirects;
  ModelGate gate;
  std::atomic<int> requests{0};

 private:
  void serve_body(httplib::Response& res);
  void fill(std::uint64_t offset, char* out, std::size_t count) const;

  std::optional<std::string> body_;
  TestTls tls_;
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace qm::test
