#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "ai/parsing/provider_table.h"
#include "util/result.h"

namespace qm::ai {

// Connecting, sending and reading the whole reply of one cloud request together.
inline constexpr std::chrono::milliseconds kCloudRequestLimit{30'000};

// Sends one classification prompt to the row's cloud provider with the user's key and
// answers the model's answer text. One attempt, no redirects, the row's default model.
// `limit` is the whole-request time limit (tests shorten it).
Result<std::string> classify_with_cloud_provider(
    std::string_view key, std::string_view user_prompt, const AiProvider& row, bool whole_capture,
    std::chrono::milliseconds limit = kCloudRequestLimit);

}  // namespace qm::ai
