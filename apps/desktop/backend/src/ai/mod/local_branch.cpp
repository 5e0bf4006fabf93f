#include "ai/mod/classify_branches.h"

namespace qm::ai {

// Stands until the Local AI client is wired in.
Result<BranchAnswer> classify_with_local_branch(AppContext&, const ClassifyArgs&, std::string_view,
                                                bool) {
  return fail("Local AI is not available in this build.");
}

}  // namespace qm::ai
