#include "app/setup.h"

#include "ai/pro/sign_out.h"
#include "app/launch_at_login.h"
#include "app/thread_pool.h"
#include "app/tray_setup.h"
#include "app/window_state.h"
#include "base/app_dirs.h"
#include "base/app_identity.h"
#include "base/crash_capture.h"
#include "base/log.h"
#include "platform/program_identity.h"
#include "vault/granted_roots.h"

namespace qm {

namespace {

// Only an ordinary (unpackaged) install names itself; it cannot fail here.
void name_the_program() {
  if (package_family_name()) return;
  platform::set_program_identity(kAppIdentifier, kProductName);
}

void carry_launch_at_login_over() {
  if (auto carried = carry_over_launch_at_login(); !carried) {
    append_log_line("WARN",
                    "Could not carry launch-on-login over from the old name: " + carried.error());
  }
}

// Owed device revocations get one more attempt, on the runtime; nobody waits for it.
void start_pending_revoke_task(AppContext& app) {
  if (app.runtime == nullptr || !app.services.credentials) return;
  app.runtime->spawn([store = app.services.credentials] {
    try {
      pro::pending_revoke_task(*store);
    } catch (const std::exception& e) {
      log_panic(std::string("pending revocations: ") + e.what());
    }
#ifdef QM_TEST_ENDPOINTS
    // Test builds tell when it is over: checks that nothing prompted meanwhile wait for it.
    append_log_line("INFO", "Start-up revocation retry finished");
#endif
  });
}

}  // namespace

// The steps in their fixed order; the tray and Quick Add steps come right before the
// geometry is restored.
Status setup_app(AppContext& app) {
  init_logging();

  auto data_dir = app_data_dir();
  if (!data_dir) return fail(data_dir.error());

  load_vault_roots(*data_dir / "vault-roots.json");

  name_the_program();

  if (auto tray = set_up_quick_add_and_tray(app); !tray) return tray;

  restore_main_window_state(app);

  start_pending_revoke_task(app);

  carry_launch_at_login_over();

  return ok();
}

}  // namespace qm
