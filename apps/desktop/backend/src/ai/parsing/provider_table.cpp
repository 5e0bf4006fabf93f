#include "ai/parsing/provider_table.h"

#include <array>

#include "ai/parsing/text_rules.h"

namespace qm::ai {

namespace {

constexpr std::array<std::string_view, 1> kGeminiPrefixes = {"AIza"};
constexpr std::array<std::string_view, 1> kOpenAiPrefixes = {"sk-"};
constexpr std::array<std::string_view, 1> kAnthropicPrefixes = {"sk-ant-"};
constexpr std::array<std::string_view, 1> kGroqPrefixes = {"gsk_"};

constexpr std::array<AiProvider, 6> kProviders = {{
    {"gemini", "Gemini", "gemini-3.5-flash", kGeminiPrefixes, 30, true},
    {"openai", "OpenAI", "gpt-5.4-mini", kOpenAiPrefixes, 40, true},
    {"anthropic", "Anthropic", "claude-haiku-4-5-20251001", kAnthropicPrefixes, 80, true},
    {"groq", "Groq", "llama-3.1-8b-instant", kGroqPrefixes, 40, true},
    {"local", "Local AI (LM Studio)", "google/gemma-4-26b-a4b", {}, 0, false},
    {"pro", "Quillmark Pro", "quillmark", {}, 0, false},
}};

const AiProvider* find_row(std::string_view id) {
  for (const auto& row : kProviders) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const AiProvider> provider_table() {
  return kProviders;
}

Result<std::string_view> parse_provider(std::string_view text) {
  const AiProvider* row = find_row(ascii_lower(trim_text(text)));
  if (row == nullptr) return fail(std::string(kUnsupportedProviderText));
  return row->id;
}

Result<AiProvider> provider_by_id(std::string_view id) {
  const AiProvider* row = find_row(id);
  if (row == nullptr) return fail(std::string(kUnsupportedProviderText));
  return *row;
}

std::string_view provider_label(std::string_view id) {
  const AiProvider* row = find_row(id);
  return row == nullptr ? std::string_view("AI") : row->label;
}

}  // namespace qm::ai
