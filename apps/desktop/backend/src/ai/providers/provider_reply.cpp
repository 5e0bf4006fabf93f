/*
 * Sends a provider request and turns what comes back into parsed JSON or one error text for the
 * user. The exchange gathers status and body through callbacks while the transfer runs, then hands
 * a whole reply to the reader, which checks status, size, encoding and JSON in that order. Each
 * check assumes the earlier ones passed, so an error page in HTML is reported by its status and
 * not as bad JSON.
 */
#include "ai/providers/provider_reply.h"

#include <string>

#include "ai/parsing/answer_json.h"
#include "util/http_status.h"
#include "util/utf8.h"

namespace qm::ai {

namespace {

using nlohmann::json;

// The special cases 401, 403 and 429 must stay ahead of the general 4xx range, which would
// otherwise take them. A status outside 4xx and 5xx, such as a redirect, gets the last text.
std::string_view status_advice(long status, const ReplyRules& rules) {
  if (status == 401 || status == 403) {
    if (!rules.access_advice.empty()) return rules.access_advice;
    return "Check the saved API key and provider account access.";
  }
  if (status == 429) {
    return "The provider is rate limiting or your quota is used up. Wait a minute and try "
           "again, or check your plan with the provider.";
  }
  if (status >= 400 && status <= 499) {
    return "The provider rejected the classification request. Try a shorter capture or update "
           "provider settings.";
  }
  if (status >= 500 && status <= 599) {
    return "The provider's service is unavailable or failed. Try again in a few minutes.";
  }
  return "Try again in a moment.";
}

// Google's error shape: {"error": {"details": [{"reason": "API_KEY_INVALID", ...}]}}.
bool names_invalid_key(const std::string& body) {
  // With exceptions off, text that is not JSON gives a discarded value, which is not an object, so
  // the answer is simply false.
  const auto parsed = json::parse(body, nullptr, false);
  if (!parsed.is_object()) return false;
  const auto error = parsed.find("error");
  if (error == parsed.end() || !error->is_object()) return false;
  const auto details = error->find("details");
  if (details == error->end() || !details->is_array()) return false;
  for (const auto& detail : *details) {
    if (!detail.is_object()) continue;
    const auto reason = detail.find("reason");
    if (reason != detail.end() && *reason == "API_KEY_INVALID") return true;
  }
  return false;
}

std::string too_large_text(std::string_view label) {
  return std::string(label) +
         " sent more than 8 MB of classification data, which no valid answer needs. The "
         "response was discarded.";
}

}  // namespace

Result<json> read_provider_reply(const http::Reply& reply, const ReplyRules& rules) {
  const std::string label(rules.label);
  if (reply.status < 200 || reply.status > 299) {
    // Only the advice changes: a 400 that names a wrong key is still shown as 400 but gets the
    // text for 401.
    const long advice_status =
        rules.key_reason_in_bad_request && reply.status == 400 && names_invalid_key(reply.body)
            ? 401
            : reply.status;
    return fail(label + " classification request failed (" + http_status_text(reply.status) +
                "). " + std::string(status_advice(advice_status, rules)));
  }
  if (reply.body.size() > kMaxProviderReplyBytes) return fail(too_large_text(label));
  if (!utf8::is_valid(reply.body)) {
    return fail(label + " classification response was not valid UTF-8.");
  }
  auto parsed = parse_strict_json(reply.body);
  if (!parsed) return fail("parse " + label + " classification response: " + parsed.error());
  return std::move(*parsed);
}

Result<json> exchange_with_provider(http::Request request, const ReplyRules& rules,
                                    std::string_view send_failure) {
  // The layer refuses an announced length above the cap before reading, and a piece that
  // would pass it before handing it on.
  request.max_body_bytes = kMaxProviderReplyBytes;
  // The callbacks below hold references to these three locals, so the locals must outlive the
  // send. A status of 0 means no headers have arrived.
  std::string body;
  bool reply_started = false;
  long status = 0;
  request.on_headers = [&](long code, const std::vector<std::pair<std::string, std::string>>&) {
    status = code;
    return true;
  };
  request.on_body = [&](std::string_view piece) {
    // Set at the first piece, this later chooses between the "send" and the "read" failure text.
    reply_started = true;
    body.append(piece);
    return true;
  };
  auto outcome = http::send(request);
  if (!outcome) {
    // A refusal whose body then fails to arrive still gives the status and its advice.
    if (status != 0 && (status < 200 || status > 299)) {
      http::Reply refused;
      refused.status = status;
      // The partial body is left out, so a 400 cut off this way gets the general 4xx advice even
      // from a provider whose wrong-key reason is looked for.
      return read_provider_reply(refused, rules);
    }
    // Tested after the status, so a 500 with an oversized body is reported as a 500 and not as too
    // much data.
    if (outcome.error().kind == http::ErrorKind::TooLarge) return fail(too_large_text(rules.label));
    if (!reply_started) return fail(std::string(send_failure) + ": " + outcome.error().detail);
    return fail("read " + std::string(rules.label) +
                " classification response: " + outcome.error().detail);
  }
  // The pieces went to the callback, so the collected text is put into the reply before it is
  // read.
  outcome->body = std::move(body);
  return read_provider_reply(*outcome, rules);
}

}  // namespace qm::ai
