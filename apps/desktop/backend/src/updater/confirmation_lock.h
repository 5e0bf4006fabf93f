#pragma once

#include <filesystem>

#include "util/result.h"

namespace qm::updater {

// A version whose page has loaded holds a shared lock on its own program file, so a
// rollback watcher still deciding sees that it came up. Unlike the confirmation file it
// needs nothing written: a full disk or a folder that turned read-only does not get a
// version that runs taken down. Held until the next install or the end of the process.
Status hold_confirmation_lock(const std::filesystem::path& target);

// Before an install: the next kept copy may be this very file, which its watcher locks.
void release_confirmation_lock();

// For the watcher (no allocation): whether another process holds a lock on `path`.
bool confirmation_lock_held(const char* path);

}  // namespace qm::updater
