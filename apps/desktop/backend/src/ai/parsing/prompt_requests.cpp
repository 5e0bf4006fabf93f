/*
 * Assembles the prompts, schemas and token limits for classification, splitting and judging.
 * Stored prompt texts are filled in by replacing placeholders, then paired with the schema that
 * fits the expected answer. Classification has two modes, whole capture and candidates, and one
 * flag must select the user prompt, system prompt and schema alike. The judge request checks its
 * own input and can fail, while the split request expects a capture that is already prepared.
 */
#include "ai/parsing/prompt_requests.h"

#include <algorithm>

#include "ai/parsing/output_schemas.h"
#include "ai/parsing/prompt_store.h"
#include "ai/parsing/text_rules.h"

namespace qm::ai {

namespace {

constexpr std::uint32_t kCaptureTokenLimit = 4000;
constexpr std::uint32_t kCandidatesTokenLimit = 1200;
constexpr std::uint32_t kSplitTokenLimit = 3000;
constexpr std::uint32_t kJudgementTokenLimit = 1500;

// Equal to the number of entries the answer parser looks at, so one judgement for each line still
// fits.
constexpr std::size_t kMaxJudgeLines = 50;
constexpr std::size_t kMaxJudgeChars = 12000;
constexpr std::size_t kMaxDateChars = 60;

std::string_view trimmed_prompt(PromptId id) {
  return trim_text(prompt_text(id));
}

// A date of the judge prompt: one line of 1 to 60 characters after trimming.
std::optional<std::string_view> judge_date(std::string_view text) {
  // Trimming comes first, so a line feed is refused just when it stands inside the date.
  const auto date = trim_text(text);
  if (date.empty() || date.find('\n') != std::string_view::npos ||
      char_count(date) > kMaxDateChars) {
    return std::nullopt;
  }
  return date;
}

}  // namespace

bool whole_capture_requested(std::optional<std::string_view> segmentation) {
  // An exact, case-sensitive match: an absent value or "Atomize" selects the candidates mode.
  return segmentation && *segmentation == "atomize";
}

std::string capture_user_prompt(std::string_view prepared_capture) {
  return fill_placeholder(prompt_text(PromptId::CAPTURE_USER_PROMPT), "{input}", prepared_capture);
}

std::string candidates_user_prompt(std::string_view prepared_capture) {
  return fill_placeholder(prompt_text(PromptId::CANDIDATES_USER_PROMPT), "{input}",
                          prepared_capture);
}

// Pass the same `whole_capture` value that chose the user prompt, or the instructions and schema
// will describe a different task. Whole captures get 4000 output tokens, candidates 1200.
CloudClassificationPrompt cloud_classification_prompt(bool whole_capture) {
  if (whole_capture) {
    return {prompt_text(PromptId::CAPTURE_SYSTEM_PROMPT), capture_output_schema(),
            kCaptureTokenLimit};
  }
  return {prompt_text(PromptId::CANDIDATES_SYSTEM_PROMPT), candidates_output_schema(),
          kCandidatesTokenLimit};
}

LocalChatRequest local_classification_request(std::string_view user_prompt, bool whole_capture) {
  // No token limit is set here, so the request keeps its default, unlike the split and judge
  // requests.
  LocalChatRequest request;
  request.user_prompt = std::string(user_prompt);
  request.output_schema = whole_capture ? capture_output_schema() : candidates_output_schema();
  request.system_prompt = prompt_text(whole_capture ? PromptId::CAPTURE_SYSTEM_PROMPT
                                                    : PromptId::CANDIDATES_SYSTEM_PROMPT);
  request.schema_name = kClassificationSchemaName;
  return request;
}

LocalChatRequest split_request(std::string_view prepared_capture) {
  LocalChatRequest request;
  request.user_prompt =
      fill_placeholder(prompt_text(PromptId::SPLIT_USER_PROMPT), "{input}", prepared_capture);
  request.max_output_tokens = kSplitTokenLimit;
  request.output_schema = split_output_schema();
  request.system_prompt = trimmed_prompt(PromptId::SPLIT_SYSTEM_PROMPT);
  request.schema_name = kSplitSchemaName;
  return request;
}

Result<LocalChatRequest> judgement_request(std::string_view tasks, std::string_view today,
                                           std::string_view urgent_through) {
  const auto list = trim_text(tasks);
  if (list.empty()) return fail("There are no tasks to sort.");
  // Lines are one more than the line feeds: "a\nb" has 1 + 1 = 2. Blank lines inside the list
  // count as well, since the list is not cleaned up line by line here.
  const auto lines = static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) + 1;
  if (lines > kMaxJudgeLines) {
    return fail("Sort at most " + std::to_string(kMaxJudgeLines) + " tasks at once.");
  }
  if (char_count(list) > kMaxJudgeChars) {
    return fail("The tasks to sort must stay under " + std::to_string(kMaxJudgeChars) +
                " characters.");
  }
  const auto today_text = judge_date(today);
  const auto through_text = judge_date(urgent_through);
  // An absent date arrives from `run_local_stage` as an empty text and is refused here, before the
  // runtime is started.
  if (!today_text || !through_text) {
    return fail("Sorting needs today's date and the last urgent day.");
  }
  LocalChatRequest request;
  // Three passes in this order: a date may carry a later placeholder, the task list never.
  std::string prompt =
      fill_placeholder(prompt_text(PromptId::JUDGEMENT_USER_PROMPT), "{today}", *today_text);
  prompt = fill_placeholder(prompt, "{urgentThrough}", *through_text);
  request.user_prompt = fill_placeholder(prompt, "{tasks}", list);
  request.max_output_tokens = kJudgementTokenLimit;
  request.output_schema = judgement_output_schema();
  request.system_prompt = trimmed_prompt(PromptId::JUDGEMENT_SYSTEM_PROMPT);
  request.schema_name = kJudgementSchemaName;
  return request;
}

}  // namespace qm::ai
