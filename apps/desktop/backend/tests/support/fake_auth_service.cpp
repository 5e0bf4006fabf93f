/*
 * Answers auth requests from in-memory state, so a test can run sign-up, recovery and PKCE sign-in
 * end to end and then inspect the calls. Every handler goes through route, which takes the lock,
 * records the call and sends a scripted answer if one is set; otherwise answer_locked reads and
 * changes the users, mailed codes and open PKCE codes. Later requests depend on earlier ones:
 * authorize comes before the pkce grant, and recover and verify before the password PUT. The
 * server's address is published through the configuration document, which is also how being
 * offline is simulated.
 */
#include "support/fake_auth_service.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "ai/pro/pro_config.h"

namespace qm::test {

namespace {

using nlohmann::json;

// The challenge of a verifier, computed here on its own: base64url of its SHA-256.
std::string s256(const std::string& verifier) {
  unsigned char digest[32];
  unsigned int size = 0;
  EVP_Digest(verifier.data(), verifier.size(), digest, &size, EVP_sha256(), nullptr);
  unsigned char text[64] = {};
  // 32 bytes encode to 44 characters ending in one '='; dropping it leaves 43, the length
  // authorize demands of a challenge. The buffer also holds the NUL that EVP_EncodeBlock appends.
  const int n = EVP_EncodeBlock(text, digest, 32);
  std::string out(reinterpret_cast<char*>(text), static_cast<std::size_t>(n));
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (out.ends_with('=')) out.pop_back();
  return out;
}

void reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& code, const std::string& msg) {
  reply(res, status, {{"code", status}, {"error_code", code}, {"msg", msg}});
}

// The access token is the same whatever the e-mail, so it cannot tell users apart; the password
// PUT relies on recovering_ for that.
json session(const std::string& email) {
  return {{"access_token", FakeAccountService::kAccessToken},
          {"token_type", "bearer"},
          {"expires_in", 3600},
          {"user", {{"email", email}}}};
}

}  // namespace

FakeAuthService::FakeAuthService() {
  for (std::string path : {"signup", "token", "verify", "recover"}) {
    server_.server.Post("/auth/v1/" + path,
                        [this, path](const httplib::Request& req, httplib::Response& res) {
                          // The grant type becomes part of the path, so a token request with
                          // grant_type=pkce is recorded, scripted and answered as
                          // "token?grant_type=pkce".
                          const auto grant = req.get_param_value("grant_type");
                          route(grant.empty() ? path : path + "?grant_type=" + grant, req, res);
                        });
  }
  server_.server.Put("/auth/v1/user", [this](const httplib::Request& req, httplib::Response& res) {
    route("user", req, res);
  });
  server_.server.Get("/auth/v1/authorize",
                     [this](const httplib::Request& req, httplib::Response& res) {
                       route("authorize", req, res);
                     });
  server_.start();
  closed_port_ = unused_loopback_port();
  // Needs the port of the started server. The account member was constructed before this body ran,
  // so this document takes the place of the one it installed.
  install_config(server_.port);
}

FakeAuthService::~FakeAuthService() = default;

std::string auth_pro_config(int port) {
  auto config = json::parse(loopback_pro_config());
  config["supabaseUrl"] = "http://127.0.0.1:" + std::to_string(port) + "/";
  return config.dump();
}

void FakeAuthService::install_config(int port) {
  pro::set_pro_config_document_for_tests(auth_pro_config(port));
}

// The server keeps running with its users and codes; only the configured address moves to the
// closed port, so going back online resumes from the same state.
void FakeAuthService::set_offline(bool offline) {
  install_config(offline ? closed_port_ : server_.port);
}

void FakeAuthService::add_user(const std::string& email, const std::string& password,
                               bool confirmed, bool second_factor) {
  std::lock_guard lock(mutex_);
  users_[email] = {password, confirmed, second_factor};
}

std::optional<std::string> FakeAuthService::mailed_code(const std::string& email) const {
  std::lock_guard lock(mutex_);
  // Finds nothing once verify has used the code up; a newer mail to the same address replaces the
  // older code.
  auto found = mailed_.find(email);
  if (found == mailed_.end()) return std::nullopt;
  return found->second.code;
}

std::optional<std::string> FakeAuthService::password_of(const std::string& email) const {
  std::lock_guard lock(mutex_);
  auto found = users_.find(email);
  if (found == users_.end()) return std::nullopt;
  return found->second.password;
}

void FakeAuthService::script(const std::string& path, std::optional<Scripted> reply) {
  std::lock_guard lock(mutex_);
  if (reply)
    scripted_[path] = std::move(*reply);
  else
    scripted_.erase(path);
}

void FakeAuthService::echo_state(bool on) {
  std::lock_guard lock(mutex_);
  echo_state_ = on;
}

std::vector<FakeAuthService::Call> FakeAuthService::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<FakeAuthService::Call> FakeAuthService::calls_to(const std::string& path) const {
  std::vector<Call> out;
  // calls() takes the lock and returns a copy, so mutex_ must not be held here: it is not
  // recursive.
  for (auto& call : calls())
    if (call.path == path) out.push_back(call);
  return out;
}

std::string FakeAuthService::mail_code_locked(const std::string& email, const std::string& type) {
  // The caller holds mutex_. issued_ is raised before use and shared with the PKCE codes: the
  // first code mailed by a fresh service is 482101, or 482102 if one authorize came before it.
  const std::string code = std::to_string(482100 + ++issued_);
  mailed_[email] = {code, type};
  return code;
}

void FakeAuthService::route(const std::string& path, const httplib::Request& req,
                            httplib::Response& res) {
  std::lock_guard lock(mutex_);
  // Recorded before an answer is chosen, so scripted and refused calls appear in calls() as well.
  calls_.push_back({req.method, path, req.body, req.get_header_value("Authorization")});
  // A scripted answer bypasses answer_locked and so changes no state: a scripted signup adds no
  // user and mails no code.
  if (auto scripted = scripted_.find(path); scripted != scripted_.end()) {
    res.status = scripted->second.status;
    for (const auto& [name, value] : scripted->second.headers) res.set_header(name, value);
    if (!scripted->second.body.empty()) res.set_content(scripted->second.body, "application/json");
    return;
  }
  answer_locked(path, req, res);
}

void FakeAuthService::answer_locked(const std::string& path, const httplib::Request& req,
                                    httplib::Response& res) {
  // Handled ahead of the apikey and JSON body checks, since this request carries its input in the
  // query.
  if (path == "authorize") {
    const auto redirect = req.get_param_value("redirect_to");
    if (req.get_param_value("provider") != "apple" ||
        req.get_param_value("code_challenge_method") != "s256" ||
        req.get_param_value("code_challenge").size() != 43 ||
        !redirect.starts_with("http://127.0.0.1:") || !redirect.ends_with("/callback"))
      return refuse(res, 400, "validation_failed", "Unsupported authorize request");
    const std::string code = "pkce-code-" + std::to_string(++issued_);
    // Kept under the code so that the pkce grant can compare it with the hash of the verifier it
    // receives.
    pkce_codes_[code] = req.get_param_value("code_challenge");
    std::string location = redirect + "?code=" + code;
    if (echo_state_) location += "&state=" + req.get_param_value("state");
    res.status = 302;
    res.set_header("Location", location);
    return;
  }
  // Without exceptions, malformed JSON yields a discarded value, which fails is_object below and
  // gives 400. The key is checked first, so a request with neither a key nor a valid body gets
  // 401.
  const auto body = json::parse(req.body, nullptr, false);
  if (req.get_header_value("apikey") != FakeAccountService::kAnonKey)
    return reply(res, 401, {{"message", "No API key found in request"}});
  if (!body.is_object() || req.get_header_value("Content-Type") != "application/json")
    return refuse(res, 400, "bad_json", "Could not parse request body as JSON");
  const std::string email = body.value("email", "");

  if (path == "signup") {
    auto user = users_.find(email);
    // An address that is still unconfirmed may sign up again: its password is replaced and the new
    // code supersedes the old one.
    if (user != users_.end() && user->second.confirmed)
      return refuse(res, 422, "user_already_exists", "User already registered");
    users_[email] = {body.value("password", ""), false, false};
    mail_code_locked(email, "email");
    return reply(res, 200, {{"id", "user-" + email}, {"email", email}});
  }
  if (path == "token?grant_type=password") {
    auto user = users_.find(email);
    // An unknown address and a wrong password get the same answer; the unconfirmed state shows
    // only after the right password.
    if (user == users_.end() || user->second.password != body.value("password", ""))
      return refuse(res, 400, "invalid_credentials", "Invalid login credentials");
    if (!user->second.confirmed)
      return refuse(res, 400, "email_not_confirmed", "Email not confirmed");
    return reply(res, 200, session(email));
  }
  if (path == "verify") {
    auto mailed = mailed_.find(email);
    // The type must match too, so a code mailed for recovery is refused when presented as "email",
    // and stays valid.
    if (mailed == mailed_.end() || mailed->second.code != body.value("token", "") ||
        mailed->second.type != body.value("type", ""))
      return refuse(res, 403, "otp_expired", "Token has expired or is invalid");
    mailed_.erase(mailed);
    // The user exists already: codes are mailed only to addresses in users_, and no user is ever
    // removed.
    users_[email].confirmed = true;
    if (body.value("type", "") == "recovery") recovering_ = email;
    return reply(res, 200, session(email));
  }
  if (path == "recover") {
    // An unknown address gets the same empty 200, but no code is mailed.
    if (users_.contains(email)) mail_code_locked(email, "recovery");
    return reply(res, 200, json::object());
  }
  if (path == "user") {
    if (req.get_header_value("Authorization") !=
            std::string("Bearer ") + FakeAccountService::kAccessToken ||
        !recovering_)
      return refuse(res, 401, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    auto& user = users_[*recovering_];
    // Checked before the new password is looked at, so an account with a second factor gets this
    // answer even for a weak password.
    if (user.second_factor)
      return refuse(res, 401, "insufficient_aal",
                    "AAL2 session is required to update email or password when MFA is enabled.");
    const std::string password = body.value("password", "");
    if (password.size() < 6)
      return refuse(res, 422, "weak_password", "Password should be at least 6 characters.");
    if (password == user.password)
      return refuse(res, 422, "same_password",
                    "New password should be different from the old password.");
    user.password = password;
    return reply(res, 200, {{"email", *recovering_}});
  }
  if (path == "token?grant_type=pkce") {
    auto flow = pkce_codes_.find(body.value("auth_code", ""));
    if (flow == pkce_codes_.end())
      return refuse(res, 404, "flow_state_not_found",
                    "invalid flow state, no valid flow state found");
    // A wrong verifier leaves the code in place for another try. Success erases it, and the same
    // code then gets the 404 above.
    if (s256(body.value("code_verifier", "")) != flow->second)
      return refuse(res, 403, "bad_code_verifier",
                    "code challenge does not match previously saved code verifier");
    pkce_codes_.erase(flow);
    return reply(res, 200, session(kAppleEmail));
  }
  // Reached by a token request with no grant type or an unhandled one, once it has passed the key
  // and body checks.
  refuse(res, 404, "not_found", "Not found");
}

}  // namespace qm::test
