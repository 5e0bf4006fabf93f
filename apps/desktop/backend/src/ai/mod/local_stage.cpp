/*
 * Carries one request to the local model from raw settings to a typed result. Both entry points
 * build the configuration, get the runtime ready, then send a single chat request and stop at the
 * first error. The stage entry point also builds its own prompt and parses the answer, while the
 * classification one takes a finished prompt and returns the answer text unparsed.
 */
#include "ai/mod/local_stage.h"

#include "ai/local_runtime/local_ai_config.h"
#include "ai/parsing/answer_parsers.h"
#include "ai/parsing/capture_text.h"
#include "ai/parsing/prompt_requests.h"

namespace qm::ai {

namespace {

Result<LocalAiConfig> config_of(const LocalAiSettings& settings) {
  return local_ai_config(settings.model, settings.base_url, settings.runtime_mode);
}

}  // namespace

Result<LocalStageResult> run_local_stage(const LocalStageArgs& args, const LmsTool& tool,
                                         const LocalRequestLimits& limits) {
  auto config = config_of(args.settings);
  if (!config) return fail(config.error());
  const bool split = args.stage == "split";
  if (!split && args.stage != "judge") return fail("Unknown Local AI step: " + args.stage);

  // The empty failure is just a starting value: each branch below either replaces it with a usable
  // request or returns before it is read.
  Result<LocalChatRequest> request = fail("");
  if (split) {
    auto note = prepare_capture_text(args.text);
    if (!note) return fail(note.error());
    request = split_request(*note);
  } else {
    // Missing dates become empty texts, which `judgement_request` refuses, so the judge stage in
    // effect requires both although they are optional here.
    request =
        judgement_request(args.text, args.today.value_or(""), args.urgent_through.value_or(""));
    if (!request) return fail(request.error());
  }

  if (auto ready = ensure_local_runtime(*config, tool); !ready) return fail(ready.error());
  auto answer = request_local_ai(*config, *request, limits);
  if (!answer) return fail(answer.error());

  LocalStageResult result;
  // Just one of the two lists is filled below, depending on the stage; the other keeps its
  // default.
  result.model = config->model;
  if (split) {
    auto tasks = parse_split_tasks(*answer);
    if (!tasks) return fail(tasks.error());
    result.tasks = std::move(*tasks);
  } else {
    auto judgements = parse_judgements(*answer);
    if (!judgements) return fail(judgements.error());
    result.judgements = std::move(*judgements);
  }
  return result;
}

Result<LocalAnswer> classify_with_local_model(const LocalAiSettings& settings,
                                              std::string_view user_prompt, bool whole_capture,
                                              const LmsTool& tool,
                                              const LocalRequestLimits& limits) {
  auto config = config_of(settings);
  if (!config) return fail(config.error());
  if (auto ready = ensure_local_runtime(*config, tool); !ready) return fail(ready.error());
  auto answer =
      request_local_ai(*config, local_classification_request(user_prompt, whole_capture), limits);
  if (!answer) return fail(answer.error());
  return LocalAnswer{std::move(*answer), config->model};
}

}  // namespace qm::ai
