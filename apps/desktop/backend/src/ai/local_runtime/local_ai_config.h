#pragma once

#include <optional>
#include <string>

#include "util/result.h"

namespace qm::ai {

// The validated Local AI settings.
struct LocalAiConfig {
  std::string model;
  std::string base_url;      // up to and including /v1, no trailing slash
  std::string runtime_mode;  // "lmstudio" or "manual"
};

inline constexpr const char* kDefaultLocalModel = "google/gemma-4-26b-a4b";
inline constexpr const char* kDefaultLocalBaseUrl = "http://127.0.0.1:1234/v1";

// The page's three settings as received. The address must be a plain http(s) address on
// this computer; `localhost` is pinned to 127.0.0.1.
Result<LocalAiConfig> local_ai_config(const std::optional<std::string>& model,
                                      const std::optional<std::string>& base_url,
                                      const std::optional<std::string>& runtime_mode);

}  // namespace qm::ai
