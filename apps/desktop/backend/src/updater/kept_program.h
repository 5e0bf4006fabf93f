#pragma once

#include <sys/types.h>

#include <filesystem>

#include "util/result.h"

namespace qm::updater {

// Keeps the program file as it is now (same bytes, same mode) beside it, before an update
// replaces it: a second name for the same file where the file system allows, else a copy
// from `current` (the program file, opened and not read from yet). A kept copy left by an
// earlier update is replaced, unless a rollback watcher still holds it.
Status keep_previous_program(const std::filesystem::path& target, int current, mode_t mode);

// Puts the kept program back over the target in one rename.
Status put_previous_back(const std::filesystem::path& target);

// Whether a rollback watcher holds the kept program (it locks the kept file while it waits).
bool kept_program_is_watched(const std::filesystem::path& kept);

}  // namespace qm::updater
