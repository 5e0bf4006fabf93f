/*
 * Builds POST requests for the hosted service, sends them and turns the outcome into a
 * ServiceReply or a text error. Function and gateway requests differ in their headers but both
 * pass through send_and_read, which sets the size cap, and read_service_reply, which checks the
 * body. The HTTP status is carried along without being judged, so a 500 with a valid body is a
 * successful result here and callers must look at the status themselves.
 */
#include "ai/pro/service_request.h"

#include "ai/parsing/answer_json.h"
#include "ai/parsing/text_rules.h"
#include "ai/pro/pro_json.h"
#include "util/utf8.h"

namespace qm::pro {

namespace {

std::string failure(std::string_view what, std::string_view cause) {
  return std::string(what) + ": " + std::string(cause);
}

std::string too_large(std::string_view what) {
  return failure(what, "the reply was larger than any valid answer.");
}

// A Content-Type that the request already has is kept. Names are compared in lower case because
// HTTP header names ignore case.
void set_json_body(http::Request& request, const nlohmann::json& body) {
  request.body = compact_json(body);
  bool has_type = false;
  for (const auto& [name, value] : request.headers)
    if (ai::ascii_lower(name) == "content-type") has_type = true;
  if (!has_type) request.headers.emplace_back("Content-Type", "application/json");
}

http::Request post(const HostedClient& client, std::string url, const nlohmann::json& body,
                   std::optional<std::chrono::milliseconds> time_limit) {
  http::Request request;
  request.method = "POST";
  request.url = std::move(url);
  request.total_timeout = time_limit.value_or(client.total_timeout);
  set_json_body(request, body);
  return request;
}

}  // namespace

Result<HostedClient> hosted_client() {
  return HostedClient{};
}

http::Request functions_request(const HostedClient& client, std::string_view method,
                                const ProConfig& config, std::string_view function_name) {
  // parse_pro_config already trims these slashes, but a ProConfig can also be filled by hand;
  // trimming again keeps exactly one "/" before the function name.
  std::string_view base = config.functionsBaseUrl;
  while (base.ends_with('/')) base.remove_suffix(1);
  http::Request request;
  request.method = std::string(method);
  request.url = std::string(base) + "/" + std::string(function_name);
  request.total_timeout = client.total_timeout;
  request.headers.emplace_back("apikey", config.supabaseAnonKey);
  request.headers.emplace_back("Authorization", "Bearer " + config.supabaseAnonKey);
  return request;
}

Result<ServiceReply> send_functions_request(const HostedClient& client, const ProConfig& config,
                                            std::string_view function_name,
                                            const nlohmann::json& body,
                                            std::optional<std::chrono::milliseconds> time_limit,
                                            std::string_view what) {
  auto request = functions_request(client, "POST", config, function_name);
  // The given limit replaces the client's default instead of capping it, so a longer one extends
  // the request.
  if (time_limit) request.total_timeout = *time_limit;
  set_json_body(request, body);
  return send_and_read(std::move(request), what);
}

Result<ServiceReply> send_gateway_request(const HostedClient& client, std::string_view url,
                                          const nlohmann::json& body,
                                          std::optional<std::chrono::milliseconds> time_limit,
                                          std::string_view what) {
  return send_and_read(post(client, std::string(url), body, time_limit), what);
}

Result<ServiceReply> send_and_read(http::Request request, std::string_view what) {
  // The transport refuses an announced length above the cap before reading, and a body
  // that grows past it before the piece is kept.
  request.max_body_bytes = kMaxServiceReplyBytes;
  return read_service_reply(http::send(request), what);
}

Result<ServiceReply> read_service_reply(const std::expected<http::Reply, http::Error>& outcome,
                                        std::string_view what) {
  if (!outcome) {
    // The transport's own size refusal gets the same text as the size checks below, so callers see
    // one message for it.
    if (outcome.error().kind == http::ErrorKind::TooLarge) return fail(too_large(what));
    return fail(failure(what, outcome.error().detail));
  }
  ServiceReply reply;
  reply.status = static_cast<std::uint16_t>(outcome->status);
  if (auto announced = outcome->header("content-length")) {
    // parse_retry_after serves here as a plain decimal parser. A length it can't read is ignored,
    // since the size of the received body is checked next anyway.
    if (auto length = parse_retry_after(*announced); length && *length > kMaxServiceReplyBytes)
      return fail(too_large(what));
  }
  // A body of exactly 2097152 bytes still passes.
  if (outcome->body.size() > kMaxServiceReplyBytes) return fail(too_large(what));
  if (!utf8::is_valid(outcome->body)) return fail(failure(what, "reply was not UTF-8."));
  // An unreadable Retry-After leaves the field empty and does not fail the reply.
  if (auto value = outcome->header("retry-after"))
    reply.retry_after_seconds = parse_retry_after(*value);
  reply.body = outcome->body;
  return reply;
}

std::optional<std::uint64_t> parse_retry_after(std::string_view value) {
  // A control or non-ASCII byte rejects the whole value; only the tab is let through, as it may be
  // trimmed below.
  for (unsigned char c : value)
    if (c != '\t' && (c < 32 || c > 126)) return std::nullopt;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // Just one sign is dropped: "+30" gives 30, while "++30" fails at the second "+" and a lone "+"
  // is empty. An HTTP date gives nothing, as its letters are no digits.
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t seconds = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. With seconds at 1844674407370955161, a digit of 5
    // gives exactly UINT64_MAX and passes, but for 6 the bound drops to 1844674407370955160 and
    // the value is refused.
    if (seconds > (UINT64_MAX - digit) / 10) return std::nullopt;
    seconds = seconds * 10 + digit;
  }
  return seconds;
}

// The parse error is dropped, and the status plays no part, so error replies can be read too.
std::optional<nlohmann::json> parse_reply_json(const ServiceReply& reply) {
  auto value = ai::parse_strict_json(reply.body);
  if (!value) return std::nullopt;
  return std::move(*value);
}

}  // namespace qm::pro
