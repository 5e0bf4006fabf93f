#pragma once

#include <cstdint>
#include <filesystem>

#include "vault/safe_file.h"

namespace qm {

// "{stem}.conflict-{ms}{suffix}.{extension}" beside `file`; suffix "" for n = 0, then "-2"...
std::filesystem::path conflict_copy_name(const std::filesystem::path& file, std::uint64_t ms,
                                         std::size_t n);

// The first free conflict-copy name beside `file` at the current time.
std::filesystem::path conflict_copy_path(const std::filesystem::path& file);

// Copies `source` to a new conflict-copy name beside `beside` (the copy is created
// exclusively, so an existing entry or planted link at a name only moves it to the next).
// On failure the error names the copy that was (or would have been) made.
FileResult<std::filesystem::path> make_conflict_copy(const std::filesystem::path& source,
                                                     const std::filesystem::path& beside);

// Milliseconds since 1970-01-01 UTC (0 before it).
std::uint64_t now_ms();

}  // namespace qm
