#pragma once

#include <filesystem>
#include <string>

namespace qm::updater {

// What this start of the program has to say about updates.
struct StartedUpdate {
  std::string undone_version;  // an update an earlier start took back; empty when none
  // Where the previous version is kept when that update could not be put back; empty when
  // it was put back or there is none.
  std::string previous_kept;
  // Why this start could not confirm the update it came up from; empty when it did or
  // there was none to confirm.
  std::string confirm_problem;
};

// Runs once the page of this start has loaded. Confirms an update that a rollback watcher
// is waiting on (the watcher then removes the kept copy); a kept copy that no watcher holds
// any more (the watcher was stopped) is removed here, unless a rollback could not put it
// back. Removes the download folders a killed install left, and answers the version of an
// update that was taken back, once (every start while its copy could not be put back).
StartedUpdate confirm_started_update(const std::filesystem::path& target);

}  // namespace qm::updater
