#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"
#include "vault/file_steps.h"

namespace qm {

// One file of the trash as the page sees it.
struct TrashEntry {
  std::string name;
  std::string content;
};

inline constexpr std::string_view kTrashFolder = ".quillmark/trash";
inline constexpr std::uintmax_t kTrashFileLimit = 1'048'576;

// Moves a task file into the trash in one step (never a partial trash file, never through
// a link); does nothing when the file is already gone. Only regular files are trashed. Where
// the trash lies on another file system the file is copied, and an edit made to it during
// the copy stays beside it as a conflict copy.
Status trash_task_file(const std::filesystem::path& root, std::string_view relative,
                       const FileSteps& steps = {});

// The readable Markdown files of the trash (regular files of at most 1 MiB, valid UTF-8),
// in listing order.
Result<std::vector<TrashEntry>> list_trash(const std::filesystem::path& root);

// Deletes one trash file for good; does nothing when it is already gone.
Status remove_trash_file(const std::filesystem::path& root, std::string_view name);

// The trash folder, created with its parents when missing.
Result<std::filesystem::path> ensure_trash_folder(const std::filesystem::path& root);

}  // namespace qm
