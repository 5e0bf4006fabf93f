#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/http_client.h"
#include "util/result.h"

namespace qm::ai {

// No valid answer needs more than 8 MiB.
inline constexpr std::uint64_t kMaxProviderReplyBytes = 8'388'608;

// How one provider's reply is read.
struct ReplyRules {
  std::string_view label;  // names the provider in the texts
  // Gemini answers a wrong key with 400 and the reason API_KEY_INVALID: give the key
  // advice rather than the shorter-capture one.
  bool key_reason_in_bad_request = false;
  // The advice for 401 and 403 when it is not the saved key that was refused (Local AI sends
  // none); empty: the key advice.
  std::string_view access_advice;
};

// A reply that arrived whole: a status outside 2xx gives its advice text, then the body
// must be UTF-8 and one strict JSON value.
Result<nlohmann::json> read_provider_reply(const http::Reply& reply, const ReplyRules& rules);

// Sends one provider request and reads its reply within 8 MiB (the announced length, then
// the running total before each piece). A transport failure before any reply byte is
// "{send_failure}: {e}"; one after it is "read {label} classification response: {e}".
Result<nlohmann::json> exchange_with_provider(http::Request request, const ReplyRules& rules,
                                              std::string_view send_failure);

}  // namespace qm::ai
