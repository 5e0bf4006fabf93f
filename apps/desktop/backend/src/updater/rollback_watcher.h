#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "util/result.h"
#include "util/unique_fd.h"

namespace qm::updater {

// How long a new version has to show that it runs: its page must have loaded.
inline constexpr std::chrono::milliseconds kConfirmWindow = std::chrono::seconds(60);

struct WatchPlan {
  std::filesystem::path target;  // the new version, with the previous one kept beside it
  std::string version;           // the new version's number, for the note when it is undone
  std::chrono::milliseconds window = kConfirmWindow;
};

// A small process of its own, started right before this process becomes the new version
// (exec), that outlives the exec and decides whether the update stays:
//  - the new version writes the confirmation once its page has loaded: the kept copy and
//    the confirmation are removed;
//  - this process ends (a loader failure, a crash, an early exit) before that, or the window
//    passes (the process is killed first): the kept program is renamed back over the target,
//    a note with the undone version is left for the next start, and the watcher becomes
//    the previous program (exec).
// The watcher holds a lock on the kept copy while it waits. Until this process execs, it
// can stand the watcher down; destroying the handle does too, so every return from the
// install leaves the files to this process.
class RollbackWatcher {
 public:
  static Result<RollbackWatcher> start(const WatchPlan& plan);
  RollbackWatcher(RollbackWatcher&&) noexcept = default;
  RollbackWatcher& operator=(RollbackWatcher&&) = delete;
  ~RollbackWatcher() { stand_down(); }
  void stand_down();

 private:
  explicit RollbackWatcher(UniqueFd cancel) : cancel_(std::move(cancel)) {}
  UniqueFd cancel_;  // closed by the exec, which tells the watcher to start watching
};

}  // namespace qm::updater
