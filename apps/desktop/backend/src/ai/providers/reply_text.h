#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qm::ai {

// Readers that find the model's answer text in a provider's parsed reply. A member that is
// missing or of another JSON type counts as no text.

// The `text` strings of the list's elements that are not blank after trimming, untrimmed.
std::vector<std::string> collect_text_parts(const nlohmann::json& parts);

// Those strings joined by line feeds; none when there is none.
std::optional<std::string> join_text_parts(const nlohmann::json& parts);

// The Responses interface: `output_text` as it is, else every "output_text" part of the
// `output` list's `content` lists joined by line feeds.
std::optional<std::string> openai_output_text(const nlohmann::json& reply);

// The chat-completions interface: the first choice's message `content`, else its
// `reasoning_content`, trimmed; blank texts count as none.
std::optional<std::string> chat_completion_text(const nlohmann::json& reply);

// Gemini: the parts of the first candidate's content.
std::optional<std::string> gemini_candidate_text(const nlohmann::json& reply);

// Anthropic: the reply's `content` list.
std::optional<std::string> anthropic_content_text(const nlohmann::json& reply);

}  // namespace qm::ai
