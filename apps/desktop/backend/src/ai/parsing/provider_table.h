#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

// One row of the fixed provider table; every text points into compiled-in storage.
struct AiProvider {
  std::string_view id;
  std::string_view label;
  std::string_view default_model;
  std::span<const std::string_view> prefixes;  // accepted API-key prefixes
  std::size_t min_length = 0;                  // minimum API-key characters
  bool requires_key = false;
};

inline constexpr std::string_view kUnsupportedProviderText = "Choose a supported AI provider.";

// The six rows in table order: gemini, openai, anthropic, groq, local, pro.
std::span<const AiProvider> provider_table();

// The table's own id for a provider text from the page (trimmed, ASCII letters lowered).
Result<std::string_view> parse_provider(std::string_view text);

// The row whose id equals `id` exactly.
Result<AiProvider> provider_by_id(std::string_view id);

// The row's label, or "AI" when no row has this exact id.
std::string_view provider_label(std::string_view id);

}  // namespace qm::ai
