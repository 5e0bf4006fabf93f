#pragma once

#include <string_view>

namespace qm::ai {

// The API origins of the four cloud providers, compiled in; https only. Test builds reach
// loopback fakes by mapping these host names (http::set_test_overrides), never by
// changing them.
inline constexpr std::string_view kGeminiOrigin = "https://generativelanguage.googleapis.com";
inline constexpr std::string_view kOpenAiOrigin = "https://api.openai.com";
inline constexpr std::string_view kAnthropicOrigin = "https://api.anthropic.com";
inline constexpr std::string_view kGroqOrigin = "https://api.groq.com";

}  // namespace qm::ai
