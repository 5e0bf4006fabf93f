#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/result.h"

namespace qm {

// Comparison text for the outside-the-folder test: "\" made "/", lower-cased.
std::string backup_path_key(const std::filesystem::path& path);

// Writes a zip archive of the task folder's Tasks, Archive and .quillmark files (regular
// files only; links and empty folders leave no trace) through a temporary sibling that
// is flushed and renamed over the destination. Files are streamed in pieces.
// Answers the number of files archived.
Result<std::uint32_t> write_backup_zip(const std::filesystem::path& root,
                                       const std::filesystem::path& destination);

}  // namespace qm
