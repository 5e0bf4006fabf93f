/*
 * Binds the AI command names to handlers that take their values out of Args, call the ai functions
 * and turn the outcome into JSON or an error text. Classification gets the whole AppContext; the
 * key handlers first obtain the credential store and stop with its error when there is none.
 * add_ai_commands registers them and then lets the local module add its own commands to the same
 * table.
 */
#include "ai/ai_commands.h"

#include "ai/mod/classify_tasks.h"
#include "ai/mod/local_commands.h"
#include "ai/providers/provider_keys.h"
#include "platform/app_context.h"
#include "platform/credential_access.h"

namespace qm {

using nlohmann::json;

namespace {

// The names must match the lookups in classify exactly, since the values are fetched by these
// strings.
const std::vector<ArgSpec> kClassifyArgs = {
    {"provider", ArgKind::Text},
    {"text", ArgKind::Text},
    {"localModel", ArgKind::OptionalText},
    {"localBaseUrl", ArgKind::OptionalText},
    {"localRuntimeMode", ArgKind::OptionalText},
    {"segmentation", ArgKind::OptionalText},
    {"locale", ArgKind::OptionalText},
    {"timeZone", ArgKind::OptionalText},
};

// The credential store, or the text a key command fails with when there is none.
Result<platform::CredentialStore*> credential_store(AppContext& app) {
  if (!app.services.credentials) {
    return fail("open OS credential store: no credential store is available");
  }
  // The pointer is borrowed: app.services keeps ownership. It is not null here, which is what
  // makes the double dereference in the key handlers valid.
  return app.services.credentials.get();
}

Result<CommandValue> key_state_answer(const Result<ai::ProviderKeyState>& state) {
  if (!state) return fail(state.error());
  return CommandValue(ai::to_json(*state));
}

Result<CommandValue> classify(AppContext& app, const Args& args) {
  // Filled by position, so this order has to follow the member order of ClassifyArgs; swapping two
  // optional texts would still compile.
  const ai::ClassifyArgs request{args.text("provider"),
                                 args.text("text"),
                                 args.optional_text("localModel"),
                                 args.optional_text("localBaseUrl"),
                                 args.optional_text("localRuntimeMode"),
                                 args.optional_text("segmentation"),
                                 args.optional_text("locale"),
                                 args.optional_text("timeZone")};
  auto result = ai::classify_tasks(app, request);
  if (!result) return fail(result.error());
  return CommandValue(ai::to_json(*result));
}

Result<CommandValue> save_key(AppContext& app, const Args& args) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  // The wrapper lives for this one command and is what the key code receives in place of the bare
  // store; key_state passes the store directly.
  platform::UnlockOnce action(**store);
  return key_state_answer(ai::save_provider_key(action, args.text("provider"), args.text("key")));
}

Result<CommandValue> delete_key(AppContext& app, const Args& args) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  platform::UnlockOnce action(**store);
  return key_state_answer(ai::delete_provider_key(action, args.text("provider")));
}

Result<CommandValue> key_state(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  return key_state_answer(ai::provider_key_state(**store));
}

}  // namespace

void add_ai_commands(CommandTable& table) {
  // Classification.
  table.add({"ai_classify_tasks", RunsOn::Task, kClassifyArgs, classify});
  // Provider keys in the credential store.
  table.add({"ai_save_provider_key",
             RunsOn::Task,
             {{"provider", ArgKind::Text}, {"key", ArgKind::Text}},
             save_key});
  table.add({"ai_delete_provider_key", RunsOn::Task, {{"provider", ArgKind::Text}}, delete_key});
  table.add({"ai_provider_key_state", RunsOn::Task, {}, key_state});
  // Local AI: the two-stage command and the stop of an owned LM Studio server.
  add_ai_local_commands(table);
}

}  // namespace qm
