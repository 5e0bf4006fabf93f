/*
 * Plays the two-step classification exchange: a client asks for a challenge, puts it in a payload,
 * signs that text and sends it to be classified. Both handlers hold one lock from start to end and
 * share the map of open challenges, while keys and revocations are looked up in the account
 * service at each request. Scripted replies come after the checks, so a test can force an error
 * and still see whether the request itself was accepted.
 */
#include "support/fake_gateway.h"

#include <openssl/rand.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "support/device_signature.h"

namespace qm::test {

namespace {

using nlohmann::json;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string new_challenge() {
  unsigned char bytes[43];
  RAND_bytes(bytes, sizeof bytes);
  std::string out;
  // 256 is a multiple of 64, so the remainder favours no character and always stays inside the
  // alphabet.
  for (unsigned char b : bytes) out += kAlphabet[b % 64];
  return out;
}

void answer(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

// An object whose members are exactly these names, each a text.
bool has_text_members(const json& value, std::initializer_list<const char*> names) {
  // Equal size plus every name present rules out extra members. The names passed must be distinct
  // for that to hold.
  if (!value.is_object() || value.size() != names.size()) return false;
  for (const char* name : names)
    if (!value.contains(name) || !value[name].is_string()) return false;
  return true;
}

json items_for(const std::string& capture) {
  json items = json::array();
  std::size_t start = 0;
  // An empty line gives no item, so "a\n\nb" yields "a" and "b", and an empty capture yields an
  // empty array. The last line sets start to size + 1, which ends the loop.
  while (start <= capture.size()) {
    auto end = capture.find('\n', start);
    if (end == std::string::npos) end = capture.size();
    if (end > start)
      items.push_back({{"title", capture.substr(start, end - start)},
                       {"quadrant", 2},
                       {"confidence", 0.9},
                       {"reason", "Sorted by the hosted model."}});
    start = end + 1;
  }
  return items;
}

}  // namespace

FakeGateway::FakeGateway(FakeAccountService& accounts)
    : accounts_(accounts),
      server_(accounts.tls().server_cert().c_str(), accounts.tls().server_key().c_str()) {
  server_.Post("/v1/auth/challenge", [this](const httplib::Request& req, httplib::Response& res) {
    challenge(req, res);
  });
  server_.Post("/v1/classify",
               [this](const httplib::Request& req, httplib::Response& res) { classify(req, res); });
  // Binding before the thread starts makes the port known here; the host is mapped only once the
  // server is running.
  const int port = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  accounts_.map_host(FakeAccountService::kGatewayHost, port);
}

FakeGateway::~FakeGateway() {
  // Stopping makes listen_after_bind return, so the join can finish before the members used by the
  // handlers are destroyed.
  server_.stop();
  thread_.join();
}

std::optional<std::string> FakeGateway::key_of(const std::string& key_id) const {
  if (!key_id.starts_with("desktop:")) return std::nullopt;
  const auto id = key_id.substr(8);
  auto pem = accounts_.public_key_of(id);
  // An empty PEM means the id never enrolled. As this runs for both steps, a credential revoked
  // after its challenge was issued is still refused at classify.
  if (pem.empty() || accounts_.revoked(id)) return std::nullopt;
  return pem;
}

void FakeGateway::challenge(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex_);
  // Logged as not accepted first; back() remains this request's entry because the lock is held
  // throughout.
  seen_.push_back({req.path, req.body, {}, false});
  const auto value = json::parse(req.body, nullptr, false);
  const bool plain = req.get_header_value("Content-Type") == "application/json" &&
                     !req.has_header("apikey") && !req.has_header("Authorization");
  if (!plain || !has_text_members(value, {"keyId", "purpose"}) || value["purpose"] != "classify")
    return answer(res, 400, R"({"error":"BAD_REQUEST"})");
  if (!key_of(value["keyId"])) return answer(res, 401, R"({"error":"UNKNOWN_KEY"})");
  const auto issued = new_challenge();
  challenges_[issued] = value["keyId"];
  // Set before the scripted status applies, so a challenge answered with a scripted 500 still
  // counts as accepted and stays open.
  seen_.back().accepted = true;
  answer(res, challenge_status != 0 ? challenge_status : 200,
         challenge_reply ? challenge_reply(issued)
                         : json{{"challenge", issued}, {"expiresInSeconds", 60}}.dump());
}

void FakeGateway::classify(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex_);
  seen_.push_back({req.path, req.body, {}, false});
  const auto body = json::parse(req.body, nullptr, false);
  if (!has_text_members(body, {"desktopSignature", "keyId", "payload"}))
    return answer(res, 400, R"({"error":"BAD_REQUEST"})");
  const std::string key_id = body["keyId"];
  const std::string payload_text = body["payload"];
  seen_.back().payload = payload_text;
  const auto payload = json::parse(payload_text, nullptr, false);
  // A missing member reads as null and fails is_string. Unlike the outer body, the payload may
  // hold further members.
  if (!payload.is_object() || !payload.value("challenge", json()).is_string() ||
      !payload.value("requestId", json()).is_string() ||
      !payload.value("capture", json()).is_string())
    return answer(res, 400, R"({"error":"BAD_PAYLOAD"})");
  // A challenge serves once, and only the key it was issued for.
  const auto issued = challenges_.find(payload["challenge"]);
  const bool fresh = issued != challenges_.end() && issued->second == key_id;
  // Erased before the key and signature are checked, so a failed attempt, even one by another key,
  // also uses the challenge up.
  if (issued != challenges_.end()) challenges_.erase(issued);
  const auto key = key_of(key_id);
  // The signature is checked over the payload text as received, not over re-serialised JSON, whose
  // bytes could differ.
  if (!fresh || !key ||
      !verify_device_signature(*key, payload_text, body["desktopSignature"].get<std::string>()))
    return answer(res, 401, R"({"error":"UNAUTHENTICATED"})");
  seen_.back().accepted = true;
  // Scripted answers reach only authenticated requests; the others have already got their 400 or
  // 401.
  if (classify_status != 0) {
    if (retry_after) res.set_header("Retry-After", *retry_after);
    return answer(res, classify_status, classify_reply.value_or(R"({"error":"SCRIPTED"})"));
  }
  if (classify_reply) return answer(res, 200, *classify_reply);
  const std::string received = payload["requestId"];
  json reply{{"items", items_for(payload["capture"])},
             {"requestId", echo_request_id ? echo_request_id(received) : received}};
  if (model) reply["model"] = *model;
  answer(res, 200, reply.dump());
}

std::vector<FakeGateway::Seen> FakeGateway::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<FakeGateway::Seen> FakeGateway::requests_to(const std::string& path) const {
  std::vector<Seen> out;
  // requests() locks and copies, so the lock must not be taken here as well.
  for (auto& seen : requests())
    if (seen.path == path) out.push_back(seen);
  return out;
}

std::size_t FakeGateway::open_challenges() const {
  std::lock_guard lock(mutex_);
  // Entries leave the map only through classify; the 60 seconds in the challenge reply do not
  // remove them.
  return challenges_.size();
}

}  // namespace qm::test
