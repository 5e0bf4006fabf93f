#include "ai/pro/pro_commands.h"

#include "ai/pro/account_status.h"
#include "ai/pro/sign_out.h"
#include "platform/app_context.h"

namespace qm {

using nlohmann::json;

namespace {

Result<platform::CredentialStore*> credential_store(AppContext& app) {
  if (!app.services.credentials)
    return fail("open OS credential store: no credential store is available");
  return app.services.credentials.get();
}

Result<CommandValue> account_status(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  auto summary = pro::read_account_status(**store);
  if (!summary) return fail(summary.error());
  return CommandValue(pro::to_json(*summary));
}

Result<CommandValue> sign_out(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  if (auto done = pro::sign_out_device(**store); !done) return fail(done.error());
  return nullptr;
}

}  // namespace

void add_ai_pro_commands(CommandTable& table) {
  table.add({"ai_pro_account_status", RunsOn::Task, {}, account_status});
  table.add({"ai_pro_sign_out", RunsOn::Task, {}, sign_out});
}

}  // namespace qm
