/*
 * Checks both ends of a cloud classification call without sending one: the request built for a
 * provider, and the text read back out of its reply. A provider id is looked up as a row, the row
 * goes to cloud_classification_request with a key and user text, and the result is compared with a
 * body, address and header list written by hand. Prompts and schemas are fetched from prompt_text
 * and the schema functions, so the tests hold the layout of the JSON and not the wording. Small
 * literal replies are parsed and handed straight to the reader for their format.
 */
#include "ai/providers/cloud_requests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ai/parsing/output_schemas.h"
#include "ai/parsing/prompt_store.h"
#include "ai/providers/reply_text.h"

namespace qm::ai {
namespace {

using nlohmann::json;

// A text as a JSON string literal.
std::string q(std::string_view text) {
  // dump() adds the quotes and the escapes, so a"b becomes "a\"b" and a line feed becomes \n,
  // while characters outside ASCII stay as raw UTF-8.
  return json(std::string(text)).dump();
}

AiProvider row(std::string_view id) {
  // The lookup result is dereferenced unchecked, so an id passed here has to be one that
  // provider_by_id knows.
  return *provider_by_id(id);
}

// The exact bytes of each body, written out by hand: members in byte order, compact.
std::string expected_body(std::string_view id, bool whole, std::string_view user) {
  const auto system =
      prompt_text(whole ? PromptId::CAPTURE_SYSTEM_PROMPT : PromptId::CANDIDATES_SYSTEM_PROMPT);
  // Kept as text because it is spliced into the JSON as a bare number.
  const std::string tokens = whole ? "4000" : "1200";
  // A json object keeps its keys sorted, so the dumped schema already has the byte order the body
  // needs.
  const std::string schema = (whole ? capture_output_schema() : candidates_output_schema()).dump();
  // Of the four bodies only this one carries the output schema. responseJsonSchema stands before
  // responseMimeType because J sorts before M.
  if (id == "gemini") {
    return R"({"contents":[{"parts":[{"text":)" + q(user) +
           R"(}],"role":"user"}],"generationConfig":{"maxOutputTokens":)" + tokens +
           R"(,"responseJsonSchema":)" + schema +
           R"(,"responseMimeType":"application/json","temperature":0.1},"system_instruction":{"parts":[{"text":)" +
           q(system) + "}]}}";
  }
  if (id == "openai") {
    return R"({"input":)" + q(user) + R"(,"instructions":)" + q(system) +
           R"(,"max_output_tokens":)" + tokens + R"(,"model":"gpt-5.4-mini","store":false})";
  }
  // The system prompt is a top-level member here, not a message with a system role as in the last
  // body.
  if (id == "anthropic") {
    return R"({"max_tokens":)" + tokens + R"(,"messages":[{"content":)" + q(user) +
           R"(,"role":"user"}],"model":"claude-haiku-4-5-20251001","system":)" + q(system) + "}";
  }
  // Reached for any other id, which in these tests is just groq. The system message has to stand
  // before the user message, since array order counts in the comparison.
  return R"({"max_tokens":)" + tokens + R"(,"messages":[{"content":)" + q(system) +
         R"(,"role":"system"},{"content":)" + q(user) +
         R"(,"role":"user"}],"model":"llama-3.1-8b-instant","response_format":{"type":"json_object"},"temperature":0.1})";
}

TEST(CloudRequests, BodiesAreCompactWithMembersInByteOrder) {
  // Mixes what a serializer could alter: line feeds, double quotes, a two-byte and a three-byte
  // character.
  const std::string user = "Sort these:\n1. buy milk \"now\"\n2. caf\u00e9 \u2603";
  for (const auto id : {"gemini", "openai", "anthropic", "groq"}) {
    for (const bool whole : {true, false}) {
      auto request = cloud_classification_request(row(id), "KEY-SECRET", user, whole);
      ASSERT_TRUE(request) << id;
      EXPECT_EQ(request->body, expected_body(id, whole, user)) << id << " whole=" << whole;
      // The key travels in a header, so it must not show up in the body as well.
      EXPECT_EQ(request->body.find("KEY-SECRET"), std::string::npos);
    }
  }
  // The system prompt goes with its final line feed.
  auto openai = cloud_classification_request(row("openai"), "k", "u", true);
  EXPECT_EQ(json::parse(openai->body)["instructions"].get<std::string>().back(), '\n');
}

TEST(CloudRequests, AddressAndHeadersPerProvider) {
  using Headers = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::string id;
    std::string url;
    Headers headers;
  };
  const Case cases[] = {
      {"gemini",
       "https://generativelanguage.googleapis.com/v1beta/models/gemini-3.5-flash:generateContent",
       {{"content-type", "application/json"}, {"x-goog-api-key", "K"}}},
      {"openai",
       "https://api.openai.com/v1/responses",
       {{"content-type", "application/json"}, {"Authorization", "Bearer K"}}},
      {"anthropic",
       "https://api.anthropic.com/v1/messages",
       {{"content-type", "application/json"},
        {"x-api-key", "K"},
        {"anthropic-version", "2023-06-01"}}},
      {"groq",
       "https://api.groq.com/openai/v1/chat/completions",
       {{"content-type", "application/json"}, {"Authorization", "Bearer K"}}},
  };
  for (const auto& c : cases) {
    auto request = cloud_classification_request(row(c.id), "K", "u", false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, c.url);
    EXPECT_EQ(request->headers, c.headers) << c.id;
  }
  // Both rows exist, so the refusal comes from the request builder and not from the lookup.
  for (const auto id : {"local", "pro"}) {
    auto refused = cloud_classification_request(row(id), "K", "u", false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Choose a supported AI provider.");
  }
}

TEST(CloudReplyText, ReadersFindTheAnswerWhereEachProviderPutsIt) {
  struct Case {
    // The readers share this signature. nullopt means no answer was found, which differs from an
    // empty one: an output_text of "" comes back as "".
    std::optional<std::string> (*reader)(const json&);
    const char* reply;
    std::optional<std::string> text;
  };
  // openai_output_text passes over an output_text of 5 because it is not a string, then joins the
  // parts of type output_text with line feeds: a, the empty part and b give a\n\nb, while the
  // refusal is skipped. chat_completion_text trims, and takes the first non-blank one of content,
  // reasoning_content and reasoning. anthropic_content_text keeps the spaces around its text.
  const Case cases[] = {
      {gemini_candidate_text, R"({"candidates":[]})", std::nullopt},
      {gemini_candidate_text,
       R"({"candidates":[{"content":{"parts":[{"text":" "},{"text":"\n"}]}}]})", std::nullopt},
      {gemini_candidate_text,
       R"({"candidates":[{"content":{"parts":[{"text":"A"},{"x":1},{"text":7},{"text":"B"}]}}]})",
       "A\nB"},
      {gemini_candidate_text, R"({"candidates":[{"content":{"parts":{"text":"A"}}}]})",
       std::nullopt},
      {anthropic_content_text,
       R"({"content":[{"type":"thinking"},{"type":"text","text":" {\"items\":[]} "}]})",
       " {\"items\":[]} "},
      {anthropic_content_text, R"({"content":"text"})", std::nullopt},
      {openai_output_text, R"({"output_text":""})", ""},
      {openai_output_text,
       R"({"output_text":5,"output":[{"content":[{"type":"output_text","text":"a"},{"type":"refusal","text":"no"},{"type":"output_text","text":""}]},{"content":"x"},{"content":[{"type":"output_text","text":"b"}]}]})",
       "a\n\nb"},
      {openai_output_text, R"({"output":[{"content":[{"type":"Output_text","text":"a"}]}]})",
       std::nullopt},
      {openai_output_text, R"({"output":{}})", std::nullopt},
      // A commentary message before the final answer is not part of the answer.
      {openai_output_text,
       R"({"output":[{"type":"reasoning","summary":[]},{"type":"message","phase":"commentary","content":[{"type":"output_text","text":"Sorting now."}]},{"type":"message","phase":"final_answer","content":[{"type":"output_text","text":"{\"items\":[]}"}]}]})",
       "{\"items\":[]}"},
      {openai_output_text,
       R"({"output":[{"type":"message","phase":"commentary","content":[{"type":"output_text","text":"Thinking."}]}]})",
       std::nullopt},
      {chat_completion_text,
       R"({"choices":[{"message":{"content":"  ","reasoning_content":"  {\"items\":[]}\n"}}]})",
       "{\"items\":[]}"},
      {chat_completion_text, R"({"choices":[{"message":{"content":" x "}}]})", "x"},
      {chat_completion_text,
       R"({"choices":[{"message":{"content":"","reasoning":" {\"items\":[]} "}}]})",
       "{\"items\":[]}"},
      {chat_completion_text,
       R"({"choices":[{"message":{"content":"","reasoning_content":"a","reasoning":"b"}}]})", "a"},
      {chat_completion_text, R"({"choices":[{"message":{"content":"c","reasoning":"b"}}]})", "c"},
      {chat_completion_text, R"({"choices":[{"message":{"content":null}}]})", std::nullopt},
      {chat_completion_text, R"({"choices":[]})", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reader(json::parse(c.reply)), c.text) << c.reply;
  }
}

}  // namespace
}  // namespace qm::ai
