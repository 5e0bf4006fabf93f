/*
 * Sends an already prepared capture to the hosted service, with the app's credentials and the
 * caller's locale and time zone, and moves the returned body and model into the common branch
 * answer; a service error is passed on.
 */
#include "ai/mod/classify_branches.h"
#include "ai/pro/hosted_classification.h"
#include "platform/app_context.h"

namespace qm::ai {

Result<BranchAnswer> classify_with_hosted_branch(AppContext& app, const ClassifyArgs& args,
                                                 std::string_view prepared_capture,
                                                 bool whole_capture) {
  auto answer = pro::classify_with_hosted_service(app.services.credentials.get(), prepared_capture,
                                                  whole_capture, args.locale, args.time_zone);
  if (!answer) return fail(answer.error());
  return BranchAnswer{std::move(answer->body), std::move(answer->model)};
}

}  // namespace qm::ai
