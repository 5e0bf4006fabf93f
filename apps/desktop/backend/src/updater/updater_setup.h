#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/app_config.h"
#include "updater/install_target.h"
#include "updater/relaunch.h"
#include "util/result.h"

namespace qm::updater {

// What the update commands work with: the build's settings, this program's version, the
// file an update replaces (none when this install cannot replace itself) and how the new
// version is started.
struct UpdaterSetup {
  UpdaterSettings settings;
  std::string current_version;
  std::optional<InstallTarget> target;
  std::function<Status(const NewVersion&)> relaunch;
};

UpdaterSetup updater_setup();

// Updates are set up: the build sets them up (never for a packaged run) and the install
// belongs to the user running the program.
bool updates_set_up(const UpdaterSetup& setup);

#ifdef QM_TEST_ENDPOINTS
// Test builds only: replaces the whole setup (nothing: back to the build's own).
void set_updater_setup_for_tests(std::optional<UpdaterSetup> setup);
#endif

}  // namespace qm::updater
