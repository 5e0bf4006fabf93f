/*
 * Stands in for four AI providers with one local TLS server whose certificate covers their real
 * host names. The constructor starts the server and then redirects those hosts to its port, so
 * production code runs with unchanged addresses. Each provider request is counted and recorded,
 * offered to `script`, and otherwise checked for key and body members before a canned reply is
 * sent. The redirection is set for the whole HTTP layer, so two of these fakes must not be alive
 * at once.
 */
#include "support/cloud_provider_fake.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/http_client.h"

namespace qm::test {

namespace {

using nlohmann::json;

// Used both for the certificate and for the redirection; a host missing here would not be diverted
// to this server.
const std::vector<std::string> kHosts = {"generativelanguage.googleapis.com", "api.openai.com",
                                         "api.anthropic.com", "api.groq.com"};

std::string lower(std::string text) {
  // The unsigned char parameter matters: passing a negative char to tolower is undefined.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The first member of `object` that is not in `known`, or empty.
std::string unknown_member(const json& object, const std::set<std::string>& known) {
  // Anything that is not an object yields no name, so callers test separately for text that did
  // not parse.
  if (!object.is_object()) return {};
  for (const auto& [name, value] : object.items()) {
    if (!known.contains(name)) return name;
  }
  return {};
}

void send_json(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// The details block is added only when a reason is given, as for the rejected key.
json google_error(int code, const std::string& status, const std::string& message,
                  const std::string& reason = "") {
  json error{{"code", code}, {"message", message}, {"status", status}};
  if (!reason.empty()) {
    error["details"] = json::array({json{{"@type", "type.googleapis.com/google.rpc.ErrorInfo"},
                                         {"domain", "googleapis.com"},
                                         {"reason", reason}}});
  }
  return json{{"error", error}};
}

// The code is a JSON value and not a string, so a caller can also pass null.
json openai_error(const std::string& message, const std::string& type, const json& code) {
  return json{
      {"error", {{"code", code}, {"message", message}, {"param", nullptr}, {"type", type}}}};
}

json anthropic_error(const std::string& type, const std::string& message) {
  return json{{"error", {{"message", message}, {"type", type}}}, {"type", "error"}};
}

}  // namespace

CloudProviderFake::CloudProviderFake()
    : tls_(kHosts), server_(tls_.server_cert().c_str(), tls_.server_key().c_str()) {
  const std::pair<std::string, std::string> routes[] = {
      {"gemini", R"(/v1beta/models/([^/]+):generateContent)"},
      {"openai", "/v1/responses"},
      {"anthropic", "/v1/messages"},
      {"groq", "/openai/v1/chat/completions"},
  };
  // All four providers share one handler. The provider name is captured by value because the loop
  // variable is gone by the time a request arrives.
  for (const auto& [provider, pattern] : routes) {
    server_.server.Post(pattern,
                        [this, provider](const httplib::Request& req, httplib::Response& res) {
                          handle(provider, req, res);
                        });
  }
  // These two routes count a hit but neither record the request nor consult `script`, so hits()
  // can exceed the number of recorded requests.
  server_.server.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
    ++hits_;
    res.set_content("{}", "application/json");
  });
  server_.server.Post("/moved", [this](const httplib::Request&, httplib::Response& res) {
    ++hits_;
    res.set_content("{}", "application/json");
  });
  // Headers and body leave at once instead of waiting on the client's delayed ACK.
  server_.server.set_tcp_nodelay(true);
  // The server must be running first: the redirection needs its actual port.
  server_.start();
  route_hosts_to(server_.port);
}

CloudProviderFake::~CloudProviderFake() {
  {
    // The flag is set under the mutex so that a handler between testing it and going to sleep
    // cannot miss the wake-up.
    std::lock_guard lock(stall_mutex_);
    torn_down_ = true;
  }
  stalled_.notify_all();  // the server's stop waits for its handlers
  // Removes the global redirection, so later tests do not connect to a port that is closed.
  http::set_test_overrides({});
}

void CloudProviderFake::stall() const {
  std::unique_lock lock(stall_mutex_);
  // The condition also covers a handler that arrives after teardown began: it returns at once.
  stalled_.wait(lock, [this] { return torn_down_; });
}

void CloudProviderFake::route_hosts_to(int port) const {
  http::TestOverrides overrides;
  overrides.extra_ca_file = tls_.ca_cert().string();
  for (const auto& host : kHosts) {
    overrides.connect_to.push_back(host + ":443:127.0.0.1:" + std::to_string(port));
  }
  http::set_test_overrides(overrides);
}

// Returns a copy taken under the lock, so a test can look through it while requests still arrive.
std::vector<CloudProviderFake::Recorded> CloudProviderFake::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Runs on the server's threads, possibly several at once. The order is fixed: count, record,
// script, key, body, reply. A refused or scripted request is therefore recorded too.
void CloudProviderFake::handle(const std::string& provider, const httplib::Request& req,
                               httplib::Response& res) {
  ++hits_;
  {
    Recorded recorded{req.path, {}, req.body};
    // Header names are case-insensitive, so they are lowered to let tests look them up by one
    // spelling. Repeated headers are all kept.
    for (const auto& [name, value] : req.headers) recorded.headers.emplace(lower(name), value);
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(recorded));
  }
  // Called after the lock is released, so a script may stall or read requests() without blocking
  // other handlers.
  if (script && script(req, res)) return;

  // With exceptions switched off, bad JSON gives a discarded value that the checks below turn into
  // a 400.
  const json body = json::parse(req.body, nullptr, false);
  // Looks up without operator[], which would insert into a map that other handler threads may be
  // reading.
  const std::string key = keys.contains(provider) ? keys.at(provider) : "";
  if (provider == "gemini") {
    if (req.get_header_value("x-goog-api-key") != key) {
      // A bad key gives 400 in this format, while the other three give 401; the reason in the
      // details tells it apart from a malformed request.
      return send_json(
          res, 400,
          google_error(400, "INVALID_ARGUMENT", "API key not valid. Please pass a valid API key.",
                       "API_KEY_INVALID"));
    }
    std::string unknown = unknown_member(
        body, {"contents", "generationConfig", "system_instruction", "systemInstruction"});
    // The nested settings are searched only if the top level had no unknown member, so the error
    // names the outer one first.
    if (unknown.empty() && body.contains("generationConfig")) {
      unknown = unknown_member(body["generationConfig"],
                               {"maxOutputTokens", "responseJsonSchema", "responseMimeType",
                                "responseSchema", "temperature", "topP", "topK"});
    }
    // A body that did not parse takes the same path, with an empty name in the message.
    if (body.is_discarded() || !unknown.empty()) {
      return send_json(res, 400,
                       google_error(400, "INVALID_ARGUMENT",
                                    "Invalid JSON payload received. Unknown name \"" + unknown +
                                        "\": Cannot find field."));
    }
    return send_json(
        res, 200,
        json{{"candidates",
              json::array({json{
                  {"content",
                   {{"parts", json::array({json{{"text", answer_text}}})}, {"role", "model"}}},
                  {"finishReason", "STOP"}}})},
             {"modelVersion", "gemini-3.5-flash-001"}});
  }
  if (provider == "openai" || provider == "groq") {
    // These two providers share the bearer header and the error shape; only the accepted members
    // and the reply differ.
    if (req.get_header_value("Authorization") != "Bearer " + key) {
      return send_json(
          res, 401,
          openai_error("Incorrect API key provided.", "invalid_request_error", "invalid_api_key"));
    }
    const std::set<std::string> known =
        provider == "openai"
            ? std::set<std::string>{"input", "instructions", "max_output_tokens", "model", "store"}
            : std::set<std::string>{"max_tokens", "messages", "model", "response_format",
                                    "temperature"};
    // Declaring the name in the condition keeps it available for the message. For a body with a
    // stray member "foo" the text is "Unknown parameter: 'foo'."
    if (const auto unknown = unknown_member(body, known); body.is_discarded() || !unknown.empty()) {
      return send_json(res, 400,
                       openai_error("Unknown parameter: '" + unknown + "'.",
                                    "invalid_request_error", "unknown_parameter"));
    }
    if (provider == "openai") {
      // The answer text sits two arrays deep, in the content of the first output item. The model
      // name is fixed, whatever model was asked for.
      return send_json(
          res, 200,
          json{{"id", "resp_1"},
               {"model", "gpt-5.4-mini-2026-01-01"},
               {"object", "response"},
               {"output",
                json::array({json{{"content", json::array({json{{"annotations", json::array()},
                                                                {"text", answer_text},
                                                                {"type", "output_text"}}})},
                                  {"role", "assistant"},
                                  {"type", "message"}}})}});
    }
    // Here the text is a plain string inside the first choice's message.
    return send_json(
        res, 200,
        json{{"choices",
              json::array({json{{"finish_reason", "stop"},
                                {"index", 0},
                                {"message", {{"content", answer_text}, {"role", "assistant"}}}}})},
             {"model", "llama-3.1-8b-instant"},
             {"object", "chat.completion"}});
  }
  // Anthropic.
  if (req.get_header_value("anthropic-version").empty()) {
    // The version header is checked before the key, so a request lacking both gets 400 and not
    // 401.
    return send_json(
        res, 400,
        anthropic_error("invalid_request_error", "anthropic-version: header is required"));
  }
  if (req.get_header_value("x-api-key") != key) {
    return send_json(res, 401, anthropic_error("authentication_error", "invalid x-api-key"));
  }
  // The same test as above, but the member name leads the message, as in "foo: Extra inputs are
  // not permitted".
  if (const auto unknown = unknown_member(body, {"max_tokens", "messages", "model", "system"});
      body.is_discarded() || !unknown.empty()) {
    return send_json(
        res, 400,
        anthropic_error("invalid_request_error", unknown + ": Extra inputs are not permitted"));
  }
  // The text is a typed block in a content array, next to the stop reason.
  send_json(res, 200,
            json{{"content", json::array({json{{"text", answer_text}, {"type", "text"}}})},
                 {"id", "msg_1"},
                 {"model", "claude-haiku-4-5-20251001"},
                 {"role", "assistant"},
                 {"stop_reason", "end_turn"},
                 {"type", "message"}});
}

}  // namespace qm::test
