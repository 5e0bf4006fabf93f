#include "app/setup.h"

#include "app/app_dirs.h"
#include "app/app_identity.h"
#include "app/log.h"
#include "app/window_state.h"
#include "platform/program_identity.h"

namespace qm {

namespace {

// Only an ordinary (unpackaged) install names itself; it cannot fail here.
void name_the_program() {
  if (package_family_name()) return;
  platform::set_program_identity(kAppIdentifier, kProductName);
}

}  // namespace

Status setup_app(AppContext& app) {
  init_logging();

  auto data_dir = app_data_dir();
  if (!data_dir) return fail(data_dir.error());

  name_the_program();

  restore_main_window_state(app);

  return ok();
}

}  // namespace qm
