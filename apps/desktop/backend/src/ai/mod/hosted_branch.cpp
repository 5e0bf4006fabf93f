#include "ai/mod/classify_branches.h"

namespace qm::ai {

// Stands until hosted classification is wired in; this build has no hosted service.
Result<BranchAnswer> classify_with_hosted_branch(AppContext&, const ClassifyArgs&, std::string_view,
                                                 bool whole_capture) {
  if (!whole_capture) return fail("Pro sorts a whole capture, not a numbered task list.");
  return fail("PRO_NOT_CONFIGURED");
}

}  // namespace qm::ai
