#include "updater/updater_commands.h"

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "platform/app_context.h"
#include "updater/install_update.h"
#include "updater/release_fetch.h"
#include "updater/started_update.h"
#include "updater/update_decision.h"
#include "updater/update_folder.h"
#include "updater/updater_setup.h"

namespace qm {

namespace {

using updater::FoundUpdate;
using updater::MinisignPublicKey;

// Reads the key, then the feed; nothing when the feed offers no newer release.
Result<std::optional<FoundUpdate>> look_for_update(const updater::UpdaterSetup& setup,
                                                   MinisignPublicKey& key) {
  auto parsed = updater::parse_public_key(setup.settings.pubkey);
  if (!parsed) return fail(parsed.error());
  key = *parsed;
  auto feed = updater::fetch_feed(setup.settings.endpoints);
  if (!feed) return fail(feed.error());
  if (!*feed) return std::optional<FoundUpdate>();
  return updater::update_in_feed(**feed, setup.current_version,
                                 updater::platform_keys(setup.target->kind));
}

// UpdateCheckResult, its keys in their declared order.
CommandValue check_result(bool configured, const FoundUpdate* update) {
  return {{"configured", configured},
          {"available", update != nullptr},
          {"version", update ? update->version : ""},
          {"notes", update ? update->notes : ""}};
}

Result<CommandValue> check(AppContext&, const Args&) {
  const auto setup = updater::updater_setup();
  if (!updater::updates_set_up(setup)) return check_result(false, nullptr);
  updater::remove_stale_update_folders(setup.target->path);
  MinisignPublicKey key;
  auto found = look_for_update(setup, key);
  if (!found) return fail(found.error());
  return check_result(true, *found ? &**found : nullptr);
}

Result<CommandValue> install(AppContext&, const Args&) {
  const auto setup = updater::updater_setup();
  if (!updater::updates_set_up(setup)) return fail("Updates are not set up in this build.");
  MinisignPublicKey key;
  auto found = look_for_update(setup, key);
  if (!found) return fail(found.error());
  if (!*found) return fail("There is no update to install.");
  updater::InstallSteps steps;
  steps.log = [](const std::string& line) { append_log_line("INFO", line); };
  steps.relaunch = setup.relaunch;
  if (auto installed = updater::install_update(**found, key, *setup.target, steps); !installed) {
    return fail(installed.error());
  }
  return nullptr;
}

// The page of this start has loaded: an installed update has shown that it runs. Answers
// the version of an update that an earlier start took back (empty when none), where the
// previous version is kept when it could not be put back, and why this start could not
// confirm its update (each empty when there is nothing to tell).
Result<CommandValue> started(AppContext&, const Args&) {
  const auto setup = updater::updater_setup();
  updater::StartedUpdate report;
  if (setup.target) report = updater::confirm_started_update(setup.target->path);
  if (!report.confirm_problem.empty()) {
    append_log_line("WARN", "Could not confirm the update: " + report.confirm_problem);
  }
  return CommandValue{{"undoneVersion", report.undone_version},
                      {"previousKept", report.previous_kept},
                      {"confirmProblem", report.confirm_problem}};
}

}  // namespace

void add_updater_commands(CommandTable& table) {
  table.add({"app_update_check", RunsOn::Task, {}, check});
  table.add({"app_update_install", RunsOn::Task, {}, install});
  table.add({"app_update_started", RunsOn::Task, {}, started});
}

}  // namespace qm
