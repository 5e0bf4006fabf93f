/*
 * Sends a chat-completions request to the local server and returns the text of the model's answer.
 * ensure_local_runtime is the separate step that prepares LM Studio; request_local_ai does not
 * call it, so it has to run first where that is wanted. Each attempt builds a fresh request,
 * gathers the body through a callback and sorts the outcome into text, a final error or an error
 * worth repeating. The retry loop looks only at that sorting and never at the HTTP details.
 */
#include "ai/local_runtime/local_ai_client.h"

#include <exception>
#include <thread>

#include "ai/local_runtime/lmstudio_runtime.h"
#include "ai/providers/provider_reply.h"
#include "ai/providers/reply_text.h"
#include "base/http_client.h"
#include "base/url.h"

namespace qm::ai {

namespace {

using nlohmann::json;

// The flag matters only when answer holds an error; it tells request_local_ai whether another
// attempt may help.
struct Attempt {
  Result<std::string> answer;
  bool retryable = false;
};

std::string cannot_reach(const LocalAiConfig& config, std::string_view detail) {
  return "Cannot reach Local AI at " + config.base_url +
         ". Start LM Studio's local server or change the Local AI server URL. Details: " +
         std::string(detail);
}

// LM Studio answers 401 when its server requires an API token; Local AI keeps none.
constexpr std::string_view kLocalAccessAdvice =
    "LM Studio's server asks for an API token, and Local AI does not use one. Turn off "
    "\"Require Authentication\" in LM Studio's server settings, then try again.";

Attempt attempt_once(const LocalAiConfig& config, const LocalChatRequest& chat,
                     std::chrono::milliseconds limit) {
  const ReplyRules rules{.label = kLocalAiLabel, .access_advice = kLocalAccessAdvice};
  http::Request request;
  request.method = "POST";
  request.url = config.base_url + "/chat/completions";
  request.headers = {{"Authorization", "Bearer local"}, {"content-type", "application/json"}};
  request.body = local_chat_body(config, chat).dump();
  request.connect_timeout = limit;
  request.total_timeout = limit;
  request.no_proxy = true;  // libcurl would otherwise take http_proxy and ALL_PROXY
  request.max_body_bytes = kMaxProviderReplyBytes;
  std::string body;
  bool reply_started = false;
  // Gathers the body and notes that a reply has begun, so a connection lost halfway is reported as
  // a read error and not as an unreachable server.
  request.on_body = [&](std::string_view piece) {
    reply_started = true;
    body.append(piece);
    return true;
  };

  auto reply = http::send(request);
  if (!reply) {
    const auto& error = reply.error();
    // Tested before reply_started, because an oversized reply may already have delivered pieces
    // and would otherwise be reported as a plain read error.
    if (error.kind == http::ErrorKind::TooLarge)
      return {fail(std::string(kLocalAiLabel) +
                   " sent more than 8 MB of classification data, which no valid answer needs. "
                   "The response was discarded."),
              false};
    if (reply_started)
      return {
          fail("read " + std::string(kLocalAiLabel) + " classification response: " + error.detail),
          false};
    if (error.kind == http::ErrorKind::NotHttp)
      return {fail(cannot_reach(config, error.cause + " Another program may be using that port.")),
              false};
    // Of the transport errors only Connect is repeated; the others end the request at once.
    return {fail(cannot_reach(config, error.cause)), error.kind == http::ErrorKind::Connect};
  }
  // The callback holds the text, so it is put into the reply before read_provider_reply gets to
  // see it.
  reply->body = std::move(body);
  // Takes effect only when read_provider_reply fails: 429 and 500 to 599 are then tried again,
  // while a failure with 401 or 404 is final.
  const bool busy = reply->status == 429 || (reply->status >= 500 && reply->status <= 599);
  auto parsed = read_provider_reply(*reply, rules);
  if (!parsed) return {fail(parsed.error()), busy};
  auto text = chat_completion_text(*parsed);
  if (!text) return {fail("Local AI did not return classification text."), false};
  return {std::move(*text), false};
}

}  // namespace

json local_chat_body(const LocalAiConfig& config, const LocalChatRequest& request) {
  // json keeps members sorted by key, which is the order the body is written in.
  json body;
  if (request.max_output_tokens) body["max_tokens"] = *request.max_output_tokens;
  body["messages"] = json::array({{{"role", "system"}, {"content", request.system_prompt}},
                                  {{"role", "user"}, {"content", request.user_prompt}}});
  body["model"] = config.model;
  const auto url = parse_url(config.base_url);
  // Sent to loopback hosts only; a base URL that does not parse also leaves the member out.
  if (url && is_loopback_host(*url)) body["reasoning_effort"] = "none";
  body["response_format"] = {
      {"type", "json_schema"},
      {"json_schema", {{"name", request.schema_name}, {"schema", request.output_schema}}}};
  body["temperature"] = 0.0;
  return body;
}

Status ensure_local_runtime(const LocalAiConfig& config, const LmsTool& tool) {
  if (config.runtime_mode != "lmstudio") return ok();
  // Exceptions thrown during the preparation become a failed Status, so callers have a single
  // error path.
  try {
    return ensure_lmstudio_ready(tool, config.base_url, config.model);
  } catch (const std::exception& e) {
    return fail("prepare Local AI: " + std::string(e.what()));
  }
}

Result<std::string> request_local_ai(const LocalAiConfig& config, const LocalChatRequest& request,
                                     const LocalRequestLimits& limits) {
  for (std::size_t attempt = 0;; ++attempt) {
    auto outcome = attempt_once(config, request, limits.per_request);
    // The size test also guards the index below. With waits of 2 and 5 seconds, attempts 0, 1 and
    // 2 can run and the last returns whatever it got. At 180 seconds each, that makes about 547
    // seconds at worst.
    if (outcome.answer || !outcome.retryable || attempt == limits.retry_waits.size())
      return std::move(outcome.answer);
    const auto wait = limits.retry_waits[attempt];
    if (limits.wait) {
      limits.wait(wait);
    } else {
      std::this_thread::sleep_for(wait);
    }
  }
}

}  // namespace qm::ai
