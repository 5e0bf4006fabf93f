#pragma once

#include <filesystem>

#include "util/result.h"

namespace qm {

// The program file this process was started from, when a regular file is at that path now.
// Linux reads /proc/self/exe as "<path> (deleted)" once that file was renamed over or
// removed (an update, a package upgrade, a rebuild); the path is still the program's own,
// so the path read at start-up is kept and answered, never that text.
Result<std::filesystem::path> program_file();

// Reads and keeps that path; the process entry calls it first, before anything can
// replace the file.
void remember_program_file();

}  // namespace qm
