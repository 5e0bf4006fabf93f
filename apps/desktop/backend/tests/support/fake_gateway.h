#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_account_service.h"

namespace qm::test {

// The classification gateway on loopback HTTPS under its host name. A challenge is 43
// characters, issued for one enrolled key id and taken back by its first use; a
// classification is accepted only with such a challenge and a signature by that key over
// the exact payload bytes. The answer holds one item per capture line and echoes the
// request id.
class FakeGateway {
 public:
  struct Seen {
    std::string path;
    std::string body;
    std::string payload;  // the signed payload text of a classification
    bool accepted = false;
  };

  explicit FakeGateway(FakeAccountService& accounts);
  ~FakeGateway();

  // Scripted answers (0 / nothing: behave as the gateway does).
  int challenge_status = 0;
  // Makes the challenge reply body of the challenge issued (e.g. to cut or pad it).
  std::function<std::string(const std::string& issued)> challenge_reply;
  int classify_status = 0;
  std::optional<std::string> retry_after;     // Retry-After of a scripted classify status
  std::optional<std::string> classify_reply;  // replaces the classification reply body
  // Makes the request id echoed from the one received.
  std::function<std::string(const std::string& received)> echo_request_id;
  std::optional<std::string> model = "quillmark-sorter-2";  // nothing: no model member

  std::vector<Seen> requests() const;
  std::vector<Seen> requests_to(const std::string& path) const;
  // Challenges issued and not yet used.
  std::size_t open_challenges() const;

 private:
  void challenge(const httplib::Request& req, httplib::Response& res);
  void classify(const httplib::Request& req, httplib::Response& res);
  // The enrolled, unrevoked public key of a key id "desktop:{credential id}".
  std::optional<std::string> key_of(const std::string& key_id) const;

  FakeAccountService& accounts_;
  httplib::SSLServer server_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, std::string> challenges_;  // challenge -> key id
};

}  // namespace qm::test
