#pragma once

#include <chrono>

#include "ai/mod/classify_branches.h"
#include "ai/parsing/provider_table.h"
#include "ai/parsing/sorting_records.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::ai {

// Body of ai_classify_tasks: checks the provider, then the capture, builds the user prompt
// and sends it down the provider's branch; cloud providers read and check the saved key
// first. Nothing leaves the computer before the checks pass.
Result<ClassificationResult> classify_tasks(AppContext& app, const ClassifyArgs& args);

// The cloud branch alone, with its store and whole-request limit given (tests).
Result<BranchAnswer> classify_with_cloud_branch(platform::CredentialStore& store,
                                                const AiProvider& row, std::string_view user_prompt,
                                                bool whole_capture,
                                                std::chrono::milliseconds limit);

}  // namespace qm::ai
