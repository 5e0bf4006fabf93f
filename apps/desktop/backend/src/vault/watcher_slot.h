#pragma once

#include <filesystem>
#include <functional>

#include "util/result.h"

namespace qm {

// Starts a watcher on the task folder and puts it into the process-wide slot, stopping
// the one it replaces. When the new watcher cannot start, the old one keeps running.
// `on_change` runs on the watcher's thread, at most once per debounced batch that
// holds a relevant change.
Status start_vault_watcher(const std::filesystem::path& root, std::function<void()> on_change);

// Empties the slot (tests only: the program never stops watching).
void stop_vault_watcher_for_tests();

}  // namespace qm
