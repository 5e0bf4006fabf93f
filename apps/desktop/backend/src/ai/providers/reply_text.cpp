/*
 * Finds the model's answer in the differing reply shapes of the providers. Small helpers look up a
 * member and give null when it is missing or has the wrong type, so each reader can walk down a
 * reply without exceptions and stop at the first gap with no text. Several text parts become one
 * text, joined by line feeds.
 */
#include "ai/providers/reply_text.h"

#include "ai/parsing/text_rules.h"

namespace qm::ai {

namespace {

using nlohmann::json;

// The member `key` of an object, or null when there is none.
const json* member(const json& value, const char* key) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  // The pointer leads into the caller's reply and is good only while that reply lives unchanged.
  return found == value.end() ? nullptr : &*found;
}

const json* list_member(const json& value, const char* key) {
  const json* found = member(value, key);
  return found != nullptr && found->is_array() ? found : nullptr;
}

// No texts gives no answer, but a list holding one empty string gives an empty answer.
std::optional<std::string> joined(const std::vector<std::string>& texts) {
  if (texts.empty()) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The index decides on the separator, so an empty first text still counts: "" and "b" give a
    // line feed and then "b".
    if (i > 0) out += '\n';
    out += texts[i];
  }
  return out;
}

// A string member that is not blank, trimmed.
std::optional<std::string> trimmed_text(const json& value, const char* key) {
  const json* found = member(value, key);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  const auto text = trim_text(found->get_ref<const std::string&>());
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::vector<std::string> collect_text_parts(const json& parts) {
  std::vector<std::string> texts;
  if (!parts.is_array()) return texts;
  for (const auto& part : parts) {
    // Elements that are not objects, or carry no `text` string, are passed over; the rest of the
    // list still counts.
    const json* text = member(part, "text");
    if (text == nullptr || !text->is_string()) continue;
    const auto& value = text->get_ref<const std::string&>();
    // Trimming serves only as the test for blank; the text is kept with its own spaces and line
    // breaks.
    if (!trim_text(value).empty()) texts.push_back(value);
  }
  return texts;
}

std::optional<std::string> join_text_parts(const json& parts) {
  return joined(collect_text_parts(parts));
}

std::optional<std::string> openai_output_text(const json& reply) {
  if (const json* text = member(reply, "output_text"); text != nullptr && text->is_string()) {
    // A string here wins even when it is empty, and the `output` list is then not looked at.
    return text->get<std::string>();
  }
  const json* output = list_member(reply, "output");
  if (output == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& element : *output) {
    // A message in the "commentary" phase is the model talking on the way to its answer.
    if (const json* phase = member(element, "phase"); phase != nullptr && *phase == "commentary")
      continue;
    const json* content = list_member(element, "content");
    if (content == nullptr) continue;
    for (const auto& part : *content) {
      const json* type = member(part, "type");
      const json* text = member(part, "text");
      // Both members must fit: a part of another type is skipped even if it has a `text`.
      // Comparing a `type` that is not a string is simply unequal and raises no error.
      if (type == nullptr || *type != "output_text" || text == nullptr || !text->is_string()) {
        continue;
      }
      texts.push_back(text->get<std::string>());
    }
  }
  return joined(texts);
}

std::optional<std::string> chat_completion_text(const json& reply) {
  const json* choices = list_member(reply, "choices");
  if (choices == nullptr || choices->empty()) return std::nullopt;
  const json* message = member(choices->front(), "message");
  if (message == nullptr) return std::nullopt;
  // Content that is null, missing or only blanks falls through to the reasoning members, so their
  // order here is an order of preference.
  if (auto content = trimmed_text(*message, "content")) return content;
  // A reasoning model's answer may sit with its thoughts: LM Studio and others call the
  // member `reasoning_content`, Groq `reasoning`.
  if (auto reasoning = trimmed_text(*message, "reasoning_content")) return reasoning;
  // The last choice: if this is blank too, the reply counts as having no text.
  return trimmed_text(*message, "reasoning");
}

// Later candidates are ignored, even when the first one has no usable text.
std::optional<std::string> gemini_candidate_text(const json& reply) {
  const json* candidates = list_member(reply, "candidates");
  if (candidates == nullptr || candidates->empty()) return std::nullopt;
  const json* content = member(candidates->front(), "content");
  if (content == nullptr) return std::nullopt;
  const json* parts = list_member(*content, "parts");
  if (parts == nullptr) return std::nullopt;
  return join_text_parts(*parts);
}

std::optional<std::string> anthropic_content_text(const json& reply) {
  const json* content = list_member(reply, "content");
  if (content == nullptr) return std::nullopt;
  // Blocks without a `text` string, such as tool calls, drop out while the parts are collected.
  return join_text_parts(*content);
}

}  // namespace qm::ai
