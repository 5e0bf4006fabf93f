#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

// The only way a relative path from the page becomes a file path inside a task folder.
// Fails with "Path must be relative: {path}", "Unsafe path component in: {path}" or
// "Path leaves the vault through a link: {path}".
Result<std::filesystem::path> vault_join(const std::filesystem::path& root,
                                         std::string_view relative);

// A Markdown file below "Tasks" or "Archive" (letter case of the folder and of ".md" ignored)
// whose name does not begin with "." (the listing never shows such a file).
bool is_task_file_path(std::string_view relative);

// "\" made "/", every leading "./" removed, lower-cased.
std::string vault_path_key(std::string_view relative);
bool same_vault_path(std::string_view a, std::string_view b);

// The path's name components below `folder` (the whole path when it does not lie under it),
// joined with "/" as raw bytes; only root separators, "." and ".." parts are left out.
std::string vault_relative_bytes(const std::filesystem::path& folder,
                                 const std::filesystem::path& path);

// The same as text for the page: bytes that are not valid UTF-8 become U+FFFD, so a name
// keeps its place instead of vanishing from the path.
std::string vault_relative_path(const std::filesystem::path& folder,
                                const std::filesystem::path& path);

// The folder when it exists as a folder (links followed), else the folder-gone text.
Result<std::filesystem::path> require_vault_folder(const std::filesystem::path& folder);

}  // namespace qm
