#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ai/pro/pro_config.h"
#include "ai/pro/service_request.h"
#include "util/result.h"

namespace qm::pro {

inline constexpr std::string_view kCouldNotReach =
    "Could not reach the account service. Check your connection.";
inline constexpr std::string_view kNoMatch = "That email and password do not match an account.";
inline constexpr std::string_view kConfirmEmail =
    "Check your inbox and confirm your email address, then sign in.";
inline constexpr std::string_view kBadCode =
    "That code is wrong or has expired. Use the code in the newest email, or ask for a new one.";
inline constexpr std::string_view kTooManyAttempts =
    "Too many attempts. Wait a minute and try again.";

// `supabaseUrl` without trailing "/", then "/auth/v1/" and the path.
std::string auth_url(const ProConfig& config, std::string_view path);

// POSTs a JSON object of texts to the auth service. The reply of a 200 or 201 as JSON, or
// one user message; a transport failure never shows its own text.
Result<nlohmann::json> post_auth_request(const ProConfig& config, const HostedClient& client,
                                         std::string_view path, const nlohmann::json& body);

// The user message of a refused auth call. The codes of a stale browser sign-in and of an
// expired token (`flow_state_not_found`, `flow_state_expired`, `bad_code_verifier`,
// `bad_jwt`) get sentences that say what to do, never the service's own words.
std::string map_auth_error(const ServiceReply& reply);

// One of the two e-mail sending messages, whatever the status.
std::optional<std::string> email_send_error(const ServiceReply& reply);

bool is_duplicate_account_error(const ServiceReply& reply);

// The reply's `error_code`, trimmed, when it is a text with something in it.
std::optional<std::string> auth_error_code(const ServiceReply& reply);

// A 4xx that the service answered with its own error (an `error_code` and a message):
// the sentence of a code that has one (as in map_auth_error), else "PRO_AUTH: " and the
// message. Such a reply arrived, so it is never told as unreachable.
std::optional<std::string> service_refusal(const ServiceReply& reply);

// The success reply's `access_token` as it stands (the empty text too), else `missing`.
Result<std::string> access_token_of(const nlohmann::json& reply, std::string_view missing);

}  // namespace qm::pro
