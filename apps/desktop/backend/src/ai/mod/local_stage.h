#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ai/local_runtime/lms_tool.h"
#include "ai/local_runtime/local_ai_client.h"
#include "ai/parsing/sorting_records.h"
#include "util/result.h"

namespace qm::ai {

// The page's three Local AI settings, as received.
struct LocalAiSettings {
  std::optional<std::string> model;
  std::optional<std::string> base_url;
  std::optional<std::string> runtime_mode;
};

// The arguments of ai_local_stage; an absent or null optional key is none.
struct LocalStageArgs {
  std::string stage;  // "split" or "judge"
  std::string text;
  std::optional<std::string> today;
  std::optional<std::string> urgent_through;
  LocalAiSettings settings;
};

// Body of ai_local_stage: settings, stage, input checks, then the runtime and one request;
// nothing is started or sent before every check has passed.
Result<LocalStageResult> run_local_stage(const LocalStageArgs& args, const LmsTool& tool,
                                         const LocalRequestLimits& limits = {});

struct LocalAnswer {
  std::string answer_text;
  std::string model;  // the configuration's model
};

// The Local AI branch of a classification: settings, runtime, one request with the user
// prompt that `whole_capture` chose.
Result<LocalAnswer> classify_with_local_model(const LocalAiSettings& settings,
                                              std::string_view user_prompt, bool whole_capture,
                                              const LmsTool& tool,
                                              const LocalRequestLimits& limits = {});

}  // namespace qm::ai
