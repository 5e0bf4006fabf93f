#pragma once

#include <httplib.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_tls.h"

namespace qm::test {

// The hosted account functions on a loopback HTTPS server under their real-looking host
// name. Enrolment takes the access token it issued and keeps the public key; status and
// revocation take only bodies signed with an enrolled key within five minutes, as the real
// service does. Installs the loopback configuration and the host mapping while it lives.
class FakeAccountService {
 public:
  static constexpr const char* kAnonKey = "anon-key-for-tests";
  static constexpr const char* kAccessToken = "access-token-7f3a";
  static constexpr const char* kGatewayHost = "gateway.pro.quillmark.test";

  struct Seen {
    std::string function;
    std::string body;
    std::string credential_id;
    bool signature_ok = false;
  };

  FakeAccountService();
  ~FakeAccountService();

  // The hosted hosts map to a closed port: every request fails to connect.
  void set_offline(bool offline);

  // Another hosted host served on a loopback port with tls()'s certificate (which also
  // names the gateway host), e.g. the classification gateway.
  void map_host(const std::string& host, int port);
  const TestTls& tls() const { return tls_; }

  // Scripted answers (0: behave as the service does).
  int enroll_status = 0;
  std::optional<std::string> enroll_reply;  // replaces the reply body
  int status_status = 0;
  std::optional<std::string> status_reply;
  std::set<std::string> refuse_revoke;  // credential ids answered with 500

  std::vector<Seen> requests() const;
  std::vector<Seen> requests_to(const std::string& function) const;
  bool enrolled(const std::string& credential_id) const;
  bool revoked(const std::string& credential_id) const;
  // Revokes a credential as a sign-out elsewhere does.
  void revoke(const std::string& credential_id);
  // The public key PEM a credential enrolled with.
  std::string public_key_of(const std::string& credential_id) const;

 private:
  void handle(const std::string& function, const httplib::Request& req, httplib::Response& res);
  bool signed_by(const std::string& purpose, const std::string& body, std::string& id) const;
  void install_overrides(int port);

  TestTls tls_;
  httplib::SSLServer server_;
  int port_ = 0;
  int closed_port_ = 0;
  bool offline_ = false;
  std::vector<std::pair<std::string, int>> extra_hosts_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, std::string> keys_;  // credential id -> SPKI PEM
  std::set<std::string> revoked_;
};

// The loopback configuration document of test builds.
std::string loopback_pro_config();

}  // namespace qm::test
