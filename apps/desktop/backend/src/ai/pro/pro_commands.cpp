/*
 * Connects the page's account commands to the functions that sign in, sign out and reset
 * passwords. add_ai_pro_commands registers each name with where it runs, its arguments and its
 * body. Bodies that need the credential store fetch it first, wrap it in an unlock policy for that
 * one command, and pass the wrapper on as the store. Account summaries go back as JSON, while
 * commands with nothing to report answer nullptr. Cancelling is registered for the Ui side and the
 * other commands as tasks.
 */
#include "ai/pro/pro_commands.h"

#include "ai/pro/account_status.h"
#include "ai/pro/apple_sign_in.h"
#include "ai/pro/email_sign_in.h"
#include "ai/pro/password_reset.h"
#include "ai/pro/pending_sign_in.h"
#include "ai/pro/sign_out.h"
#include "platform/app_context.h"
#include "platform/credential_access.h"

namespace qm {

using nlohmann::json;

namespace {

// The pointer is borrowed; app.services keeps ownership. A missing store becomes an error here, so
// callers may write **store once they have tested the result.
Result<platform::CredentialStore*> credential_store(AppContext& app) {
  if (!app.services.credentials)
    return fail("open OS credential store: no credential store is available");
  return app.services.credentials.get();
}

// The page reads the status at start and after every account operation: it never unlocks.
Result<CommandValue> account_status(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  platform::NeverUnlock reads(**store);
  auto summary = pro::read_account_status(reads);
  if (!summary) return fail(summary.error());
  return CommandValue(pro::to_json(*summary));
}

Result<CommandValue> sign_out(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  // The wrapper is made for this command alone, and sign-out is given the wrapper, not the store
  // behind it.
  platform::UnlockOnce action(**store);
  if (auto done = pro::sign_out_on_request(action); !done) return fail(done.error());
  return nullptr;
}

// The shared ending of the sign-in commands: an error text passes through unchanged, a summary
// becomes JSON.
Result<CommandValue> summary_answer(const Result<pro::AccountSummary>& summary) {
  if (!summary) return fail(summary.error());
  return CommandValue(pro::to_json(*summary));
}

// The body of a sign-in command that reaches the credential store.
template <class SignIn>
CommandBody signing_in(SignIn sign_in) {
  // sign_in is captured by value because the returned body stays in the command table long after
  // this call has ended. It can be any copyable callable that takes the store and the arguments
  // and returns an account summary result.
  return [sign_in](AppContext& app, const Args& args) -> Result<CommandValue> {
    auto store = credential_store(app);
    if (!store) return fail(store.error());
    platform::UnlockOnce action(**store);
    return summary_answer(sign_in(action, args));
  };
}

Result<CommandValue> sign_in_with_apple(AppContext& app, const Args&) {
  auto store = credential_store(app);
  if (!store) return fail(store.error());
  // Both services are dereferenced below, so each is tested first and has its own message. A
  // missing one ends the command before a sign-in starts.
  if (!app.services.loopback_listeners)
    return fail("open a local sign-in port: no loopback listener is available");
  if (!app.services.opener) return fail("open the system browser: no URL opener is available");
  platform::UnlockOnce action(**store);
  return summary_answer(
      pro::sign_in_with_apple({action, *app.services.loopback_listeners, *app.services.opener}));
}

// Shared by sign-up and password sign-in. The names must match the keys their bodies pass to
// args.text().
const std::vector<ArgSpec> kLoginArgs = {{"email", ArgKind::Text}, {"password", ArgKind::Text}};

}  // namespace

void add_ai_pro_commands(CommandTable& table) {
  table.add({"ai_pro_account_status", RunsOn::Task, {}, account_status});
  table.add({"ai_pro_sign_out", RunsOn::Task, {}, sign_out});
  table.add({"ai_pro_sign_up", RunsOn::Task, kLoginArgs,
             signing_in([](platform::CredentialStore& store, const Args& args) {
               return pro::sign_up(store, args.text("email"), args.text("password"));
             })});
  table.add({"ai_pro_sign_in", RunsOn::Task, kLoginArgs,
             signing_in([](platform::CredentialStore& store, const Args& args) {
               return pro::sign_in_with_password(store, args.text("email"), args.text("password"));
             })});
  table.add({"ai_pro_verify_email_code",
             RunsOn::Task,
             {{"email", ArgKind::Text}, {"code", ArgKind::Text}},
             signing_in([](platform::CredentialStore& store, const Args& args) {
               return pro::verify_email_code(store, args.text("email"), args.text("code"));
             })});
  // Takes no store and does not go through signing_in: asking for a code touches no saved sign-in,
  // so this works even where no credential store is available.
  table.add({"ai_pro_send_password_reset",
             RunsOn::Task,
             {{"email", ArgKind::Text}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               if (auto sent = pro::send_password_reset(args.text("email")); !sent)
                 return fail(sent.error());
               return nullptr;
             }});
  table.add({"ai_pro_reset_password",
             RunsOn::Task,
             {{"email", ArgKind::Text}, {"code", ArgKind::Text}, {"password", ArgKind::Text}},
             signing_in([](platform::CredentialStore& store, const Args& args) {
               return pro::reset_password(store, args.text("email"), args.text("code"),
                                          args.text("password"));
             })});
  table.add({"ai_pro_sign_in_with_apple", RunsOn::Task, {}, sign_in_with_apple});
  // Handled at once by the dispatcher, so a waiting sign-in can always be stopped.
  table.add({"ai_pro_cancel_sign_in",
             RunsOn::Ui,
             {},
             [](AppContext&, const Args&) -> Result<CommandValue> {
               // The command answers success whether or not a sign-in was waiting, since the
               // cancel call reports nothing back.
               pro::cancel_browser_sign_in();
               return nullptr;
             }});
}

}  // namespace qm
