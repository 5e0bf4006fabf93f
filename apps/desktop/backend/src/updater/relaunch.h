#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "updater/rollback_watcher.h"
#include "util/result.h"

namespace qm::updater {

// The installed release that takes this process's place.
struct NewVersion {
  std::filesystem::path program;
  std::string version;
};

// Replaces this process with the new version (no arguments, the same environment), with
// a rollback watcher beside it that puts the kept previous program back and starts it
// unless the new version confirms within `window` (see RollbackWatcher). A separately
// started copy would hand itself over to this still-running instance, so the new version
// takes this process's place instead; the instance lock and socket close with the old
// image. Returns only when the program cannot be started (the watcher then stands down).
Status relaunch_program(const NewVersion& update,
                        std::chrono::milliseconds window = kConfirmWindow);

}  // namespace qm::updater
