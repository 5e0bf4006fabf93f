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

// A Markdown file below "Tasks" or "Archive" (letter case of the folder and of ".md" ignored).
bool is_task_file_path(std::string_view relative);

// "\" made "/", every leading "./" removed, lower-cased.
std::string vault_path_key(std::string_view relative);
bool same_vault_path(std::string_view a, std::string_view b);

// The path's plain, valid-UTF-8 name components below `folder` (the whole path when it does
// not lie under it), joined with "/".
std::string vault_relative_path(const std::filesystem::path& folder,
                                const std::filesystem::path& path);

// The folder when it exists as a folder (links followed), else the folder-gone text.
Result<std::filesystem::path> require_vault_folder(const std::filesystem::path& folder);

}  // namespace qm
