/*
 * Carries one classification prompt through a cloud provider: build the provider's request, send
 * it under one time limit, then pick the answer text out of the parsed reply. A failure at any
 * step ends the call with that step's error text, and nothing is tried again.
 */
#include "ai/providers/cloud_client.h"

#include "ai/providers/cloud_requests.h"
#include "ai/providers/provider_reply.h"
#include "ai/providers/reply_text.h"
#include "base/http_client.h"

namespace qm::ai {

namespace {

std::optional<std::string> answer_text(std::string_view id, const nlohmann::json& reply) {
  if (id == "gemini") return gemini_candidate_text(reply);
  if (id == "openai") return openai_output_text(reply);
  if (id == "anthropic") return anthropic_content_text(reply);
  // Groq's replies take this path; an id without a request form has failed before anything was
  // sent.
  return chat_completion_text(reply);
}

}  // namespace

Result<std::string> classify_with_cloud_provider(std::string_view key, std::string_view user_prompt,
                                                 const AiProvider& row, bool whole_capture,
                                                 std::chrono::milliseconds limit) {
  auto built = cloud_classification_request(row, key, user_prompt, whole_capture);
  if (!built) return fail(built.error());
  const std::string label(row.label);

  http::Request request;
  request.method = "POST";
  request.url = std::move(built->url);
  request.headers = std::move(built->headers);
  request.body = std::move(built->body);
  // Connecting counts against the same limit, so a slow connect leaves less time for the reply.
  request.connect_timeout = limit;
  request.total_timeout = limit;

  // Only Gemini's 400 replies are searched for a wrong-key reason.
  const ReplyRules rules{row.label, row.id == "gemini"};
  auto reply = exchange_with_provider(std::move(request), rules,
                                      "send " + label + " classification request");
  if (!reply) return fail(reply.error());
  auto text = answer_text(row.id, *reply);
  if (!text) return fail(label + " did not return classification text.");
  return std::move(*text);
}

}  // namespace qm::ai
