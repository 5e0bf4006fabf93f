#pragma once

#include <filesystem>
#include <string>

namespace qm::updater {

// What this start of the program has to say about updates.
struct StartedUpdate {
  std::string undone_version;  // an update an earlier start took back; empty when none
};

// Runs once the page of this start has loaded. Confirms an update that a rollback watcher
// is waiting on (the watcher then removes the kept copy); a kept copy that no watcher holds
// any more (the watcher was stopped) is removed here. Removes the download folders a killed
// install left, and answers the version of an update that was taken back, once.
StartedUpdate confirm_started_update(const std::filesystem::path& target);

}  // namespace qm::updater
