/*
 * Gathers what the update commands need into one value, built afresh at each call from the
 * compiled settings, the program's version and its install target. With QM_TEST_ENDPOINTS defined,
 * a stored setup guarded by a mutex can replace the whole result.
 */
#include "updater/updater_setup.h"

#include <mutex>

#include "base/app_identity.h"
#include "updater/relaunch.h"

namespace qm::updater {

namespace {

#ifdef QM_TEST_ENDPOINTS
std::mutex test_setup_lock;
std::optional<UpdaterSetup> test_setup;
#endif

}  // namespace

UpdaterSetup updater_setup() {
#ifdef QM_TEST_ENDPOINTS
  {
    std::lock_guard lock(test_setup_lock);
    if (test_setup) return *test_setup;
  }
#endif
  UpdaterSetup setup;
  setup.settings = compiled_updater_settings();
  setup.current_version = std::string(kAppVersion);
  // Without a target the optional stays empty, and updates_set_up then answers false.
  if (auto target = install_target_of(running_program())) setup.target = *target;
  setup.relaunch = [](const NewVersion& update) { return relaunch_program(update); };
  return setup;
}

bool updates_set_up(const UpdaterSetup& setup) {
  ShellConfig config;
  config.updater = setup.settings;
  return updater_configured(config) && setup.target.has_value();
}

#ifdef QM_TEST_ENDPOINTS
void set_updater_setup_for_tests(std::optional<UpdaterSetup> setup) {
  std::lock_guard lock(test_setup_lock);
  test_setup = std::move(setup);
}
#endif

}  // namespace qm::updater
