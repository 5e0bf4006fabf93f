#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ai/local_runtime/lms_tool.h"
#include "ai/local_runtime/local_ai_config.h"
#include "ai/parsing/prompt_requests.h"
#include "util/result.h"

namespace qm::ai {

inline constexpr const char* kLocalAiLabel = "Local AI (LM Studio)";

// The chat-completions body: members in ascending key order, `max_tokens` only when the
// request has a limit.
nlohmann::json local_chat_body(const LocalAiConfig& config, const LocalChatRequest& request);

// In the "lmstudio" mode LM Studio is made ready for the configuration (server, model);
// "manual" leaves everything to the user.
Status ensure_local_runtime(const LocalAiConfig& config, const LmsTool& tool);

struct LocalRequestLimits {
  std::chrono::milliseconds per_request{180'000};
  // Before the second and the third attempt.
  std::array<std::chrono::milliseconds, 2> retry_waits{std::chrono::seconds(2),
                                                       std::chrono::seconds(5)};
  std::function<void(std::chrono::milliseconds)> wait;  // unset: sleep
};

// One chat request to the Local AI server, no proxy, no redirects; a refused connection,
// 429 or 5xx is tried again, at most three attempts. Answers the model's text.
Result<std::string> request_local_ai(const LocalAiConfig& config, const LocalChatRequest& request,
                                     const LocalRequestLimits& limits = {});

}  // namespace qm::ai
