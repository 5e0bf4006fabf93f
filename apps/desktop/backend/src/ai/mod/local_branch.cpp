/*
 * Runs a classification on the local model by gathering the three local settings from the
 * arguments, taking the tool from the app context and moving the reply into the common branch
 * answer; an error is passed on.
 */
#include "ai/mod/classify_branches.h"
#include "ai/mod/local_commands.h"
#include "ai/mod/local_stage.h"
#include "platform/app_context.h"

namespace qm::ai {

Result<BranchAnswer> classify_with_local_branch(AppContext& app, const ClassifyArgs& args,
                                                std::string_view user_prompt, bool whole_capture) {
  auto answer =
      classify_with_local_model({args.local_model, args.local_base_url, args.local_runtime_mode},
                                user_prompt, whole_capture, lms_tool_of(app));
  if (!answer) return fail(answer.error());
  return BranchAnswer{std::move(answer->answer_text), std::move(answer->model)};
}

}  // namespace qm::ai
