/*
 * Turns a provider row, a key and a user prompt into a ready HTTP request. The row's id picks the
 * origin, the path, the header that carries the key and the JSON shape of the body, while the
 * system prompt, schema and token limit come from one shared prompt object. The body builders only
 * arrange members; a single writer then turns each of them into text.
 */
#include "ai/providers/cloud_requests.h"

#include <nlohmann/json.hpp>

#include "ai/parsing/prompt_requests.h"
#include "ai/providers/cloud_endpoints.h"

namespace qm::ai {

namespace {

// nlohmann::json keeps object keys in a std::map: written in ascending byte order.
using nlohmann::json;

constexpr double kTemperature = 0.1;

json gemini_body(const CloudClassificationPrompt& prompt, std::string_view user_prompt) {
  // JSON output through responseMimeType and responseJsonSchema, the members the
  // generateContent interface defines; it refuses unknown members.
  return json{
      {"contents", json::array({json{{"parts", json::array({json{{"text", user_prompt}}})},
                                     {"role", "user"}}})},
      {"generationConfig", json{{"maxOutputTokens", prompt.max_output_tokens},
                                {"responseJsonSchema", prompt.output_schema},
                                {"responseMimeType", "application/json"},
                                {"temperature", kTemperature}}},
      {"system_instruction", json{{"parts", json::array({json{{"text", prompt.system_prompt}}})}}}};
}

// Neither the output schema nor a temperature is sent here, so the JSON form of the answer rests
// on the instructions alone. `store` false asks OpenAI not to keep the response for later
// retrieval.
json openai_body(const CloudClassificationPrompt& prompt, std::string_view user_prompt,
                 std::string_view model) {
  return json{{"input", user_prompt},
              {"instructions", prompt.system_prompt},
              {"max_output_tokens", prompt.max_output_tokens},
              {"model", model},
              {"store", false}};
}

// The system prompt is a top-level member because the Messages interface takes it there and not as
// the first message of the list.
json anthropic_body(const CloudClassificationPrompt& prompt, std::string_view user_prompt,
                    std::string_view model) {
  return json{{"max_tokens", prompt.max_output_tokens},
              {"messages", json::array({json{{"content", user_prompt}, {"role", "user"}}})},
              {"model", model},
              {"system", prompt.system_prompt}};
}

// `json_object` asks for valid JSON but carries no schema, so the members wanted must be described
// in the system prompt, which travels as the first message.
json groq_body(const CloudClassificationPrompt& prompt, std::string_view user_prompt,
               std::string_view model) {
  return json{{"max_tokens", prompt.max_output_tokens},
              {"messages", json::array({json{{"content", prompt.system_prompt}, {"role", "system"}},
                                        json{{"content", user_prompt}, {"role", "user"}}})},
              {"model", model},
              {"response_format", json{{"type", "json_object"}}},
              {"temperature", kTemperature}};
}

std::string compact(const json& body) {
  // Indent -1 writes no line breaks or padding, and non-ASCII text stays as UTF-8. With `replace`,
  // a broken byte sequence in the user prompt becomes U+FFFD; the default handler would throw
  // instead.
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

Result<CloudRequest> cloud_classification_request(const AiProvider& row, std::string_view key,
                                                  std::string_view user_prompt,
                                                  bool whole_capture) {
  const auto prompt = cloud_classification_prompt(whole_capture);
  const std::string model(row.default_model);
  const std::string secret(key);
  CloudRequest request;
  request.headers.emplace_back("content-type", "application/json");
  if (row.id == "gemini") {
    // Gemini names the model in the path and not in the body: a model "m" gives
    // "/v1beta/models/m:generateContent".
    request.url = std::string(kGeminiOrigin) + "/v1beta/models/" + model + ":generateContent";
    request.headers.emplace_back("x-goog-api-key", secret);
    request.body = compact(gemini_body(prompt, user_prompt));
  } else if (row.id == "openai") {
    request.url = std::string(kOpenAiOrigin) + "/v1/responses";
    request.headers.emplace_back("Authorization", "Bearer " + secret);
    request.body = compact(openai_body(prompt, user_prompt, model));
  } else if (row.id == "anthropic") {
    request.url = std::string(kAnthropicOrigin) + "/v1/messages";
    request.headers.emplace_back("x-api-key", secret);
    // Anthropic's interface requires a version header, and the body and reply shapes used here
    // belong to that version.
    request.headers.emplace_back("anthropic-version", "2023-06-01");
    request.body = compact(anthropic_body(prompt, user_prompt, model));
  } else if (row.id == "groq") {
    request.url = std::string(kGroqOrigin) + "/openai/v1/chat/completions";
    request.headers.emplace_back("Authorization", "Bearer " + secret);
    request.body = compact(groq_body(prompt, user_prompt, model));
  } else {
    // A row whose id has no branch above ends here, so a new cloud provider needs its own branch
    // as well as a table row.
    return fail(std::string(kUnsupportedProviderText));
  }
  return request;
}

}  // namespace qm::ai
