#include "ai/parsing/prompt_store.h"

#include <array>

#include "ai/parsing/prompt_sources.h"

namespace qm::ai {

namespace {

constexpr std::array<std::string_view, 8> kPromptFiles = {
    "capture_system.txt", "capture_user.txt", "candidates_system.txt", "candidates_user.txt",
    "split_system.txt",   "split_user.txt",   "judgement_system.txt",  "judgement_user.txt",
};

std::array<std::string, 8> build_prompts() {
  std::array<std::string, 8> texts;
  for (std::size_t i = 0; i < kPromptFiles.size(); ++i) {
    texts[i] = fill_placeholder(compiled_prompt_source(kPromptFiles[i]), "\r\n", "\n");
  }
  return texts;
}

}  // namespace

const std::string& prompt_text(PromptId id) {
  static const std::array<std::string, 8> texts = build_prompts();
  return texts[static_cast<std::size_t>(id)];
}

std::string fill_placeholder(std::string_view text, std::string_view placeholder,
                             std::string_view value) {
  if (placeholder.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size() + value.size());
  std::size_t start = 0;
  for (auto at = text.find(placeholder); at != std::string_view::npos;
       at = text.find(placeholder, start)) {
    out.append(text.substr(start, at - start));
    out.append(value);
    start = at + placeholder.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace qm::ai
