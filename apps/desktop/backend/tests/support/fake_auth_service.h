#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_account_service.h"
#include "support/loopback_server.h"

namespace qm::test {

// The auth service on a loopback HTTP server beside the account functions (which it starts
// too): sign-up with e-mailed codes, password and PKCE tokens, code verification, recovery,
// the new-password PUT and the authorize redirect. It answers as the real service does,
// also its 404 `flow_state_not_found` for an unknown or used code and its 401
// `insufficient_aal` for an account with a second factor. Every token it issues is the one
// the account functions enrol with.
class FakeAuthService {
 public:
  static constexpr const char* kAppleEmail = "x7k2q@privaterelay.appleid.com";

  struct Call {
    std::string method;
    std::string path;  // "signup", "token?grant_type=password", "verify", "user", ...
    std::string body;
    std::string authorization;
  };
  struct Scripted {
    int status = 200;
    std::string body;
    httplib::Headers headers;
  };

  FakeAuthService();
  ~FakeAuthService();

  void add_user(const std::string& email, const std::string& password, bool confirmed = true,
                bool second_factor = false);
  // The code last e-mailed to the address (sign-up or recovery).
  std::optional<std::string> mailed_code(const std::string& email) const;
  std::optional<std::string> password_of(const std::string& email) const;
  // Replaces the answer of one path (as in Call::path) from now on; nothing: the service's own.
  void script(const std::string& path, std::optional<Scripted> reply);
  // The authorize redirect also carries the state (the real service sends none back).
  void echo_state(bool on);
  // Auth calls fail to connect.
  void set_offline(bool offline);

  int port() const { return server_.port; }

  std::vector<Call> calls() const;
  std::vector<Call> calls_to(const std::string& path) const;

  FakeAccountService account;

 private:
  struct User {
    std::string password;
    bool confirmed = false;
    bool second_factor = false;
  };
  struct Mailed {
    std::string code;
    std::string type;  // "email" or "recovery"
  };

  void route(const std::string& path, const httplib::Request& req, httplib::Response& res);
  void answer_locked(const std::string& path, const httplib::Request& req, httplib::Response& res);
  std::string mail_code_locked(const std::string& email, const std::string& type);
  void install_config(int port);

  LoopbackServer<httplib::Server> server_;
  int closed_port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::map<std::string, User> users_;
  std::map<std::string, Mailed> mailed_;
  std::map<std::string, std::string> pkce_codes_;  // code -> challenge
  std::optional<std::string> recovering_;          // e-mail of the last recovery proof
  std::map<std::string, Scripted> scripted_;
  bool echo_state_ = false;
  int issued_ = 0;
};

// The loopback configuration with the auth service on 127.0.0.1:`port` (plain HTTP).
std::string auth_pro_config(int port);

}  // namespace qm::test
