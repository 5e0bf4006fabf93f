/*
 * Plays the account service on a local TLS server: it enrols device keys, reports account status
 * and revokes devices, checking signatures against the keys it stored. Construction starts the
 * server, redirects the service's host name to it and installs a matching configuration;
 * destruction undoes both settings. The server thread and the test share the keys, revocations and
 * request log under one mutex. The scripted statuses and replies are read without a lock of their
 * own, so set them before the request is sent.
 */
#include "support/fake_account_service.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "ai/pro/pro_config.h"
#include "base/http_client.h"
#include "support/device_signature.h"
#include "support/loopback_server.h"

namespace qm::test {

namespace {

using nlohmann::json;

constexpr const char* kHost = "api.pro.quillmark.test";
constexpr const char* kGatewayHost = FakeAccountService::kGatewayHost;

bool is_p256_spki(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  // Besides an EC key of 256 bits, the text must have no carriage returns, so a PEM with CRLF line
  // ends is refused.
  return key && EVP_PKEY_is_a(key.get(), "EC") && EVP_PKEY_get_bits(key.get()) == 256 &&
         pem.find('\r') == std::string::npos;
}

void answer(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // Text that is blank or empty has no first character to keep; returning early avoids a substr
  // from npos, which would throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Builds the addresses from the same constants as the certificate and the redirection, so the
// three cannot drift apart.
std::string loopback_pro_config() {
  return json{{"gatewayBaseUrl", std::string("https://") + kGatewayHost},
              {"functionsBaseUrl", std::string("https://") + kHost + "/functions/v1/"},
              {"supabaseUrl", std::string("https://") + kHost},
              {"supabaseAnonKey", FakeAccountService::kAnonKey},
              {"providerId", "quillmark"}}
      .dump();
}

FakeAccountService::FakeAccountService()
    : tls_({kHost, kGatewayHost}), server_(tls_.server_cert().c_str(), tls_.server_key().c_str()) {
  // The name is captured by value in each route, and one handler tells the three functions apart
  // by it.
  for (std::string function : {"desktop-enroll", "account-status", "desktop-revoke"}) {
    server_.Post("/functions/v1/" + function,
                 [this, function](const httplib::Request& req, httplib::Response& res) {
                   handle(function, req, res);
                 });
  }
  // The port is bound before the thread starts, so its number is known here. The loop below then
  // waits until the server accepts requests.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Nothing listens on this port, so connections sent there fail; this is how being offline is
  // simulated.
  closed_port_ = unused_loopback_port();
  install_overrides(port_);
  pro::set_pro_config_document_for_tests(loopback_pro_config());
}

FakeAccountService::~FakeAccountService() {
  // Stopping first makes the listening call return; joining before that would wait forever.
  server_.stop();
  thread_.join();
  http::set_test_overrides({});
  pro::set_pro_config_document_for_tests(std::nullopt);
}

// Hands over the complete host list each time. While offline, the extra hosts go to the given
// closed port as well, not to their own servers.
void FakeAccountService::install_overrides(int port) {
  std::vector<std::string> connect_to{std::string(kHost) +
                                      ":443:127.0.0.1:" + std::to_string(port)};
  for (const auto& [host, host_port] : extra_hosts_)
    connect_to.push_back(host + ":443:127.0.0.1:" + std::to_string(offline_ ? port : host_port));
  http::set_test_overrides({tls_.ca_cert().string(), std::move(connect_to)});
}

void FakeAccountService::set_offline(bool offline) {
  // The flag must change before the overrides are rebuilt, because the rebuild reads it for the
  // extra hosts.
  offline_ = offline;
  install_overrides(offline ? closed_port_ : port_);
}

void FakeAccountService::map_host(const std::string& host, int port) {
  extra_hosts_.emplace_back(host, port);
  // A host added while offline stays unreachable until set_offline(false) restores its own port.
  install_overrides(offline_ ? closed_port_ : port_);
}

// Reads the stored keys without locking, so the caller must hold the mutex. `id` is filled in once
// the body has the right shape, even if the signature is then refused.
bool FakeAccountService::signed_by(const std::string& purpose, const std::string& body,
                                   std::string& id) const {
  const auto value = json::parse(body, nullptr, false);
  // Exactly three members are allowed, so an extra one fails even when the signature is good.
  if (!value.is_object() || value.size() != 3) return false;
  for (const char* member : {"credentialId", "signature", "timestamp"})
    if (!value.contains(member) || !value[member].is_string()) return false;
  id = value["credentialId"];
  const std::string timestamp = value["timestamp"];
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The 12-digit limit comes before the conversion and keeps stoll in range. Leading zeros are
  // refused, and the time may differ from now by at most 300 seconds either way: 300 passes, 301
  // fails.
  if (timestamp.empty() || timestamp.size() > 12 ||
      timestamp.find_first_not_of("0123456789") != std::string::npos ||
      (timestamp.size() > 1 && timestamp[0] == '0') ||
      std::llabs(std::stoll(timestamp) - now) > 300)
    return false;
  const auto key = keys_.find(id);
  if (key == keys_.end()) return false;
  // The signed text binds the purpose to the id and time, so a signature made for "status" does
  // not verify for "revoke".
  const std::string text = "kvr-desktop-v1\n" + purpose + "\n" + id + "\n" + timestamp;
  return verify_device_signature(key->second, text, value["signature"].get<std::string>());
}

void FakeAccountService::handle(const std::string& function, const httplib::Request& req,
                                httplib::Response& res) {
  // Held for the whole request, so checking and changing the keys is one step for other threads.
  std::lock_guard lock(mutex_);
  Seen seen{function, req.body, {}, false};
  // The public key must appear in both headers, and the content type must match exactly, with no
  // charset suffix.
  const bool keyed = req.get_header_value("apikey") == kAnonKey &&
                     req.get_header_value("Authorization") == std::string("Bearer ") + kAnonKey &&
                     req.get_header_value("Content-Type") == "application/json";
  if (function == "desktop-enroll") {
    const auto value = json::parse(req.body, nullptr, false);
    // The object test comes first because value() throws on anything else. The null default makes
    // a missing member fail the string test.
    const bool shape = value.is_object() && value.size() == 3 &&
                       value.value("accessToken", json()).is_string() &&
                       value.value("credentialId", json()).is_string() &&
                       value.value("publicKeySpkiPem", json()).is_string();
    seen.credential_id = shape ? value["credentialId"].get<std::string>() : "";
    // Logged before the checks, so tests also see refused enrolments.
    seen_.push_back(seen);
    if (!keyed || !shape) return answer(res, 400, R"({"error":"BAD_REQUEST"})");
    if (value["accessToken"] != kAccessToken)
      return answer(res, 401, R"({"error":"UNAUTHORIZED"})");
    const std::string id = value["credentialId"];
    if (id.size() != 22 ||
        id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") !=
            std::string::npos ||
        !is_p256_spki(value["publicKeySpkiPem"]))
      return answer(res, 400, R"({"error":"BAD_KEY"})");
    // A scripted status answers only after the request has proved valid, and no key is stored,
    // even if the status is a success code.
    if (enroll_status != 0) return answer(res, enroll_status, enroll_reply.value_or("{}"));
    // A scripted reply may assign another id. The key is then stored under that id without its
    // outer blanks: "  dev-9 " becomes "dev-9". A missing or blank id keeps the one the client
    // sent.
    std::string stored_id = id;
    if (enroll_reply) {
      const auto scripted = json::parse(*enroll_reply, nullptr, false);
      if (scripted.is_object() && scripted.value("credentialId", json()).is_string() &&
          !trimmed(scripted["credentialId"]).empty())
        stored_id = trimmed(scripted["credentialId"]);
    }
    // Enrolling an id again replaces its key but does not lift an earlier revocation.
    keys_[stored_id] = value["publicKeySpkiPem"];
    return answer(res, 200, enroll_reply.value_or(R"({"accountId":"acct-1"})"));
  }
  const std::string purpose = function == "account-status" ? "status" : "revoke";
  // If the headers are wrong the signature is not examined, and the logged id stays empty.
  seen.signature_ok = keyed && signed_by(purpose, req.body, seen.credential_id);
  seen_.push_back(seen);
  if (function == "account-status") {
    // Revoked devices get the same answer as a bad signature. This comes before the scripted
    // status, so a script cannot hide an unsigned request.
    if (!seen.signature_ok || revoked_.contains(seen.credential_id))
      return answer(res, 401, R"({"error":"UNAUTHENTICATED"})");
    if (status_status != 0) return answer(res, status_status, status_reply.value_or("{}"));
    // Lists the devices still active; the creation time is a fixed value.
    json devices = json::array();
    for (const auto& [id, pem] : keys_)
      if (!revoked_.contains(id))
        devices.push_back({{"credentialId", id}, {"createdAt", "2024-01-01T00:00:00Z"}});
    return answer(
        res, 200,
        status_reply.value_or(json{{"accountId", "acct-1"}, {"devices", devices}}.dump()));
  }
  // The order decides the answer: a scripted refusal comes first, then an unknown id, then a bad
  // signature, then a repeated revocation. An unknown id thus gives 404 although its signature
  // cannot verify either.
  if (refuse_revoke.contains(seen.credential_id)) return answer(res, 500, R"({"error":"BUSY"})");
  if (!keys_.contains(seen.credential_id)) return answer(res, 404, R"({"error":"NOT_FOUND"})");
  if (!seen.signature_ok) return answer(res, 401, R"({"error":"BAD_SIGNATURE"})");
  if (revoked_.contains(seen.credential_id)) return answer(res, 401, R"({"error":"revoked"})");
  // The key is kept, so enrolled() stays true and a second revocation gets 401 and not 404.
  revoked_.insert(seen.credential_id);
  res.status = 204;
}

std::vector<FakeAccountService::Seen> FakeAccountService::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<FakeAccountService::Seen> FakeAccountService::requests_to(
    const std::string& function) const {
  std::vector<Seen> out;
  // Filters the copy returned by requests(), which does the locking; taking the mutex here as well
  // would deadlock.
  for (auto& seen : requests())
    if (seen.function == function) out.push_back(seen);
  return out;
}

bool FakeAccountService::enrolled(const std::string& credential_id) const {
  std::lock_guard lock(mutex_);
  return keys_.contains(credential_id);
}

bool FakeAccountService::revoked(const std::string& credential_id) const {
  std::lock_guard lock(mutex_);
  return revoked_.contains(credential_id);
}

// Revokes directly, with no signature and no log entry, and does not check that the id is
// enrolled.
void FakeAccountService::revoke(const std::string& credential_id) {
  std::lock_guard lock(mutex_);
  revoked_.insert(credential_id);
}

std::string FakeAccountService::public_key_of(const std::string& credential_id) const {
  std::lock_guard lock(mutex_);
  auto found = keys_.find(credential_id);
  // An unknown id gives an empty string.
  return found == keys_.end() ? std::string() : found->second;
}

}  // namespace qm::test
