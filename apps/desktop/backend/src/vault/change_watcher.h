#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "util/result.h"
#include "vault/change_filter.h"

namespace qm {

inline constexpr std::chrono::milliseconds kChangeQuietTime{500};

// Watches a folder and every folder below it (links are not followed) with one inotify
// watch per folder; folders that appear later are watched and scanned as they come.
// Changed paths are handed over once they have been quiet for `quiet`; all paths due
// at the same moment go together as one batch, on the watcher's own thread.
class ChangeWatcher {
 public:
  using Callback = std::function<void(const ChangeBatch&)>;

  // Failures: "start vault watcher: {cause}" or "watch {root}: {cause}".
  static Result<std::unique_ptr<ChangeWatcher>> start(
      const std::filesystem::path& root, Callback on_batch,
      std::chrono::milliseconds quiet = kChangeQuietTime);
  ~ChangeWatcher();  // stops the thread and closes the watches
  ChangeWatcher(const ChangeWatcher&) = delete;
  ChangeWatcher& operator=(const ChangeWatcher&) = delete;

  struct State;

 private:
  explicit ChangeWatcher(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace qm
