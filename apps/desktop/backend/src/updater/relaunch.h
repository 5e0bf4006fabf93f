#pragma once

#include <filesystem>

#include "util/result.h"

namespace qm::updater {

// Replaces this process with the program at `path` (no arguments, the same environment).
// A separately started copy would hand itself over to this still-running instance, so the
// new version takes this process's place instead; the instance lock and socket close with
// the old image. Returns only when the program cannot be started.
Status relaunch_program(const std::filesystem::path& path);

}  // namespace qm::updater
