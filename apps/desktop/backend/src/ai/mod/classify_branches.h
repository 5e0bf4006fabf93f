#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {
struct AppContext;
}

namespace qm::ai {

// The arguments of ai_classify_tasks; an absent or null key is none.
struct ClassifyArgs {
  std::string provider;
  std::string text;
  std::optional<std::string> local_model;
  std::optional<std::string> local_base_url;
  std::optional<std::string> local_runtime_mode;
  std::optional<std::string> segmentation;
  std::optional<std::string> locale;
  std::optional<std::string> time_zone;
};

// What a branch brings back: the model's answer text and the model name to report.
struct BranchAnswer {
  std::string answer_text;
  std::string model;
};

// The Local AI branch: settings from the three local arguments, the runtime, one request
// with the user prompt that `whole_capture` chose.
Result<BranchAnswer> classify_with_local_branch(AppContext& app, const ClassifyArgs& args,
                                                std::string_view user_prompt, bool whole_capture);

// The hosted branch: the prepared capture (never the prompt), `locale` and `time_zone`.
Result<BranchAnswer> classify_with_hosted_branch(AppContext& app, const ClassifyArgs& args,
                                                 std::string_view prepared_capture,
                                                 bool whole_capture);

}  // namespace qm::ai
