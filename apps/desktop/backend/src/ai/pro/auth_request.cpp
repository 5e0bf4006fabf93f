/*
 * Sends JSON to the account service's auth endpoints and turns each reply into parsed JSON or one
 * sentence for the user. The request path looks for e-mail sending errors first, then chooses by
 * status between the parsed body, a fixed sentence and a mapping of the service's own error.
 * Fields are read through one helper that treats a body that is not a JSON object as an object
 * without members, so the checks need no parse handling of their own. Nothing is kept between
 * calls.
 */
#include "ai/pro/auth_request.h"

#include <utility>

#include "ai/parsing/text_rules.h"
#include "ai/pro/pro_json.h"

namespace qm::pro {

namespace {

using nlohmann::json;

constexpr std::string_view kTooManyEmails =
    "The account service has sent too many emails for now. Try again in an hour, or sign in "
    "with Apple.";
constexpr std::string_view kCannotEmail =
    "The account service could not send an email to that address. Try again later, or sign in "
    "with Apple.";
constexpr std::string_view kDuplicateAccount =
    "This email is on two accounts, so sign-in is blocked. If you first signed up on iPhone with "
    "Apple's Hide My Email, use Continue with Apple here. Otherwise contact support so the "
    "accounts can be merged.";

// A body that does not parse, or parses to an array, text or number, becomes an empty object, so
// the field lookups built on this find nothing instead of failing.
json body_object(const ServiceReply& reply) {
  auto value = parse_reply_json(reply);
  if (!value || !value->is_object()) return json::object();
  return std::move(*value);
}

// The first of the fields that is a text with something besides white space, trimmed.
std::string first_message(const json& body, std::initializer_list<std::string_view> fields) {
  for (auto field : fields)
    if (auto text = json_string_field(body, field)) return *text;
  return {};
}

// The order is the priority: a reply with both "error_description" and "msg" is told by the
// former, and a blank field falls through to the next one.
std::string reply_message(const ServiceReply& reply) {
  return first_message(body_object(reply), {"error_description", "msg", "message"});
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The sentence for an auth error code whose own message tells a person nothing they can act
// on; none for other codes.
std::optional<std::string> code_sentence(const std::optional<std::string>& code) {
  if (!code) return std::nullopt;
  static constexpr std::pair<std::string_view, std::string_view> kSentences[] = {
      {"flow_state_not_found",
       "That browser sign-in was already used or has ended. Choose Continue with Apple to start "
       "a new one."},
      {"flow_state_expired",
       "That browser sign-in took too long and has expired. Choose Continue with Apple again and "
       "finish it in the browser within a few minutes."},
      {"bad_code_verifier",
       "That browser sign-in belongs to an earlier attempt. Choose Continue with Apple again and "
       "finish it in the browser tab it opens."},
      {"bad_jwt",
       "Your sign-in expired before it could finish. Ask for a new code, or sign in again."},
  };
  // Codes are compared exactly and with case, unlike the message phrases, which are matched in
  // lower case.
  for (const auto& [known, sentence] : kSentences)
    if (*code == known) return std::string(sentence);
  return std::nullopt;
}

}  // namespace

std::string auth_url(const ProConfig& config, std::string_view path) {
  // All trailing slashes go, so a base ending in "//" still gives one slash before "auth/v1/".
  std::string_view base = config.supabaseUrl;
  while (base.ends_with('/')) base.remove_suffix(1);
  return std::string(base) + "/auth/v1/" + std::string(path);
}

Result<json> post_auth_request(const ProConfig& config, const HostedClient& client,
                               std::string_view path, const json& body) {
  http::Request request;
  request.method = "POST";
  request.url = auth_url(config, path);
  request.total_timeout = client.total_timeout;
  request.headers = {{"apikey", config.supabaseAnonKey}, {"content-type", "application/json"}};
  request.body = compact_json(body);
  auto reply = send_and_read(std::move(request), "reach the account service");
  if (!reply) return fail(std::string(kCouldNotReach));
  // Must come before the switch: a 429 with the code "over_email_send_rate_limit" would otherwise
  // get the advice to wait a minute instead of an hour.
  if (auto sending = email_send_error(*reply)) return fail(*sending);
  switch (reply->status) {
    case 400:
    case 401:
    case 403:
    case 422:
      return fail(map_auth_error(*reply));
    case 429:
      return fail(std::string(kTooManyAttempts));
    case 200:
    case 201:
      // Any JSON value passes here, not just an object, which is why access_token_of tests the
      // type again before it looks for a member.
      if (auto value = parse_reply_json(*reply)) return std::move(*value);
      return fail(std::string(kNoMatch));
    default:
      // Reached only by statuses not listed above, such as 404, 409 or 500. A 4xx that carries the
      // service's own code and message is passed on by service_refusal; a 500 or a reply without a
      // code ends as unreachable.
      if (is_duplicate_account_error(*reply)) return fail(std::string(kDuplicateAccount));
      if (auto refused = service_refusal(*reply)) return fail(*refused);
      return fail(std::string(kCouldNotReach));
  }
}

std::string map_auth_error(const ServiceReply& reply) {
  if (!parse_reply_json(reply)) return std::string(kNoMatch);
  const auto message = reply_message(reply);
  // The lower-case copy serves matching only; the text shown further down keeps the service's own
  // case.
  const auto lower = ai::ascii_lower(message);
  // The tests run from phrases to codes to the raw message, and the first hit wins. A reply whose
  // message contains "not confirmed" gets the confirm sentence whatever its code says.
  if (contains(lower, "already registered") || contains(lower, "already been registered"))
    return "That email already has an account. Sign in instead.";
  if (contains(lower, "not confirmed")) return std::string(kConfirmEmail);
  if (contains(lower, "expired or is invalid")) return std::string(kBadCode);
  const auto code = auth_error_code(reply);
  // A reply without a code compares unequal to both texts, so no separate test for an empty
  // optional is needed.
  if (code == "otp_expired" || code == "otp_disabled") return std::string(kBadCode);
  if (contains(lower, "invalid login") || contains(lower, "invalid credentials"))
    return std::string(kNoMatch);
  if (auto sentence = code_sentence(code)) return *sentence;
  // Last resort before the general sentence: the service's own words, marked with the prefix
  // "PRO_AUTH: " as in service_refusal.
  if (!message.empty()) return "PRO_AUTH: " + message;
  return std::string(kNoMatch);
}

std::optional<std::string> email_send_error(const ServiceReply& reply) {
  const auto code = auth_error_code(reply);
  if (code == "over_email_send_rate_limit") return std::string(kTooManyEmails);
  if (code == "email_address_not_authorized") return std::string(kCannotEmail);
  // Fallback for replies without one of the two codes. "error_description" is left out here,
  // unlike in reply_message.
  const auto lower = ai::ascii_lower(first_message(body_object(reply), {"msg", "message"}));
  if (contains(lower, "email rate limit exceeded")) return std::string(kTooManyEmails);
  // Both parts are required, since "error sending" alone could be about something other than
  // e-mail. "Error sending confirmation email" matches.
  if (contains(lower, "error sending") && contains(lower, "email"))
    return std::string(kCannotEmail);
  return std::nullopt;
}

bool is_duplicate_account_error(const ServiceReply& reply) {
  return contains(ai::ascii_lower(reply_message(reply)), "multiple accounts with the same email");
}

std::optional<std::string> auth_error_code(const ServiceReply& reply) {
  return json_string_field(body_object(reply), "error_code");
}

std::optional<std::string> service_refusal(const ServiceReply& reply) {
  if (reply.status < 400 || reply.status > 499) return std::nullopt;
  const auto code = auth_error_code(reply);
  // A 4xx without an "error_code" gives nothing, so the caller keeps its own sentence for it.
  if (!code) return std::nullopt;
  if (auto sentence = code_sentence(code)) return *sentence;
  const auto message = reply_message(reply);
  if (message.empty()) return std::nullopt;
  return "PRO_AUTH: " + message;
}

Result<std::string> access_token_of(const json& reply, std::string_view missing) {
  if (reply.is_object()) {
    const auto token = reply.find("access_token");
    // A token that is missing, null or a number ends in the caller's `missing` text; get would
    // throw on a value that is not a string.
    if (token != reply.end() && token->is_string()) return token->get<std::string>();
  }
  return fail(std::string(missing));
}

}  // namespace qm::pro
