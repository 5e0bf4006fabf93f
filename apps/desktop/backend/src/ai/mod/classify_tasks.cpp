/*
 * Takes one captured text through provider lookup, preparation, prompt building, a single provider
 * branch and the parsing of the answer. The branches differ in how they reach a model but all
 * return a BranchAnswer, so parsing and the final result are shared. The first error ends the run
 * and its text is passed on unchanged.
 */
#include "ai/mod/classify_tasks.h"

#include "ai/parsing/answer_parsers.h"
#include "ai/parsing/capture_text.h"
#include "ai/parsing/prompt_requests.h"
#include "ai/parsing/provider_table.h"
#include "ai/providers/cloud_client.h"
#include "ai/providers/provider_key_rules.h"
#include "ai/providers/provider_keys.h"
#include "platform/app_context.h"

namespace qm::ai {

Result<BranchAnswer> classify_with_cloud_branch(platform::CredentialStore& store,
                                                const AiProvider& row, std::string_view user_prompt,
                                                bool whole_capture,
                                                std::chrono::milliseconds limit) {
  // The key is read anew for each request, so a key saved or deleted in the meantime counts from
  // the next one on.
  auto key = read_provider_key(store, row.id, row.label);
  if (!key) return fail(key.error());
  // A stored key that no longer meets the rules is refused before any request.
  if (auto checked = check_provider_key(row.id, *key); !checked) return fail(checked.error());
  auto answer = classify_with_cloud_provider(*key, user_prompt, row, whole_capture, limit);
  if (!answer) return fail(answer.error());
  // The model reported is the table row's default, not a name taken from the reply.
  return BranchAnswer{std::move(*answer), std::string(row.default_model)};
}

Result<ClassificationResult> classify_tasks(AppContext& app, const ClassifyArgs& args) {
  const auto id = parse_provider(args.provider);
  if (!id) return fail(id.error());
  const auto row = provider_by_id(*id);
  if (!row) return fail(row.error());
  const auto prepared = prepare_capture_text(args.text);
  if (!prepared) return fail(prepared.error());
  const bool whole_capture = whole_capture_requested(args.segmentation);
  // The same whole_capture value picks the prompt here and goes to the branch, which keeps the two
  // in step.
  const std::string user_prompt =
      whole_capture ? capture_user_prompt(*prepared) : candidates_user_prompt(*prepared);

  Result<BranchAnswer> answer = fail(std::string(kUnsupportedProviderText));
  // The hosted and local branches come before the credential test, so a missing store does not
  // refuse them here.
  if (row->id == "pro") {
    answer = classify_with_hosted_branch(app, args, *prepared, whole_capture);
  } else if (row->id == "local") {
    answer = classify_with_local_branch(app, args, user_prompt, whole_capture);
  } else if (!app.services.credentials) {
    answer =
        fail("read " + std::string(row->label) + " provider key: no credential store is available");
  } else {
    answer = classify_with_cloud_branch(*app.services.credentials, *row, user_prompt, whole_capture,
                                        kCloudRequestLimit);
  }
  if (!answer) return fail(answer.error());

  auto items = parse_classification(answer->answer_text);
  // A request that succeeded can still fail here when its text does not parse as a classification.
  if (!items) return fail(items.error());
  return ClassificationResult{std::string(row->id), std::string(row->label),
                              std::move(answer->model), std::move(*items)};
}

}  // namespace qm::ai
