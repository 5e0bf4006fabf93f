/*
 * Keeps one change watcher for the whole process in a slot guarded by a mutex. Starting a watcher
 * checks the folder, starts the new one and only then swaps it in.
 */
#include "vault/watcher_slot.h"

#include <memory>
#include <mutex>

#include "vault/change_watcher.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

struct WatcherSlot {
  std::mutex mutex;
  std::unique_ptr<ChangeWatcher> watcher;
};

WatcherSlot& slot() {
  static auto* instance = new WatcherSlot();  // lives as long as the process
  return *instance;
}

}  // namespace

Status start_vault_watcher(const fs::path& root, std::function<void()> on_change) {
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  // `root` and `on_change` are captured by value because the callback outlives this call. Starting
  // before the lock means a failure returns with the slot untouched.
  auto watcher = ChangeWatcher::start(
      root, [root, on_change = std::move(on_change)](const ChangeBatch& batch) {
        if (batch_counts_as_change(batch, root)) on_change();
      });
  if (!watcher) return fail(watcher.error());
  std::unique_ptr<ChangeWatcher> old;
  {
    std::lock_guard lock(slot().mutex);
    old = std::exchange(slot().watcher, std::move(*watcher));
    old.reset();  // stops the replaced watcher while the slot is held
  }
  return ok();
}

void stop_vault_watcher_for_tests() {
  std::lock_guard lock(slot().mutex);
  slot().watcher.reset();
}

}  // namespace qm
