#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"
#include "util/unique_fd.h"

namespace qm::updater {

// How long a new version has to show that it runs: its page must have loaded.
inline constexpr std::chrono::milliseconds kConfirmWindow = std::chrono::seconds(60);

// The first argument of the program started in its watch-only mode.
inline constexpr char kWatchModeArgument[] = "--rollback-watch";

struct WatchPlan {
  std::filesystem::path target;  // the new version, with the previous one kept beside it
  std::string version;           // the new version's number, for the note when it is undone
  std::chrono::milliseconds window = kConfirmWindow;
};

// A small process of its own, started right before this process becomes the new version
// (exec), that outlives the exec and decides whether the update stays:
//  - the new version confirms once its page has loaded (the confirmation file, or the lock
//    on its program file when that file cannot be written): the kept copy and the
//    confirmation are removed;
//  - this process ends (a loader failure, a crash, an early exit) before that, or the window
//    passes without a confirmation, looked for once more at its end (the process is then
//    killed first): the kept program is renamed back over the target, a note with the
//    undone version is left for the next start, and the watcher becomes the previous
//    program (exec). When that rename fails, the kept copy stays with a note of its own.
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

// Lets the watcher run as a small process of its own: `program` (none: the running program
// itself) started in its watch-only mode, so it holds none of this process's memory. Only a
// process whose entry runs that mode may call it; otherwise (and when that program cannot
// be started) the watcher stays a fork of this process.
void watch_in_own_process(std::optional<std::filesystem::path> program = std::nullopt);

// The entry's watch-only mode: the arguments after kWatchModeArgument name the target, the
// version and the window in milliseconds; the descriptors come from the watcher's fork.
bool is_watch_mode(int argc, char** argv);
int run_watch_mode(int argc, char** argv);

}  // namespace qm::updater
