#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/test_tls.h"

namespace qm::test {

// One HTTPS server on 127.0.0.1 that speaks the four cloud providers' wire formats under
// their real host names (mapped to it through the HTTP layer's test overrides). It records
// each request's exact bytes, refuses what the providers refuse (a wrong key, unknown
// members, a missing version header) in their own error shapes, and answers `answer_text`
// in their reply shapes. `script`, when set and returning true, answers instead.
class CloudProviderFake {
 public:
  struct Recorded {
    std::string path;
    std::multimap<std::string, std::string> headers;  // names lower-cased
    std::string body;
  };
  using Script = std::function<bool(const httplib::Request&, httplib::Response&)>;

  CloudProviderFake();
  ~CloudProviderFake();

  std::map<std::string, std::string> keys;  // provider id -> the key it accepts
  std::string answer_text;
  Script script;

  std::vector<Recorded> requests() const;
  int hits() const { return hits_.load(); }
  int port() const { return server_.port; }
  // Maps the provider hosts to `port` (default: this server); an extra CA is trusted.
  void route_hosts_to(int port) const;
  // For a script: keeps its reply waiting until the fake is torn down, a peer that stalls
  // for as long as the client is willing to wait.
  void stall() const;

 private:
  void handle(const std::string& provider, const httplib::Request& req, httplib::Response& res);

  mutable std::mutex stall_mutex_;
  mutable std::condition_variable stalled_;
  bool torn_down_ = false;
  TestTls tls_;
  LoopbackServer<httplib::SSLServer> server_;
  mutable std::mutex mutex_;
  std::vector<Recorded> requests_;
  std::atomic<int> hits_{0};
};

}  // namespace qm::test
