#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

// The system's description of an errno value ("No such file or directory").
std::string errno_text(int error);

// Writes every byte (interrupted writes are repeated; a write that takes nothing fails).
Status write_all(int fd, std::string_view bytes);

// Copies what `from` holds after its offset, to its end, into `to`. The error is the cause.
Status copy_rest(int from, int to);

// Flushes a file's data to the disk; flushes a folder's entries to the disk.
Status sync_fd(int fd);
Status sync_folder(const std::filesystem::path& folder);

}  // namespace qm
