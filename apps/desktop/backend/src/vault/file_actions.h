#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/opener.h"
#include "util/result.h"

namespace qm {

// "Vault folder does not exist: {path}" unless the root is a folder (links followed).
Status require_existing_root(const std::filesystem::path& root);

// The full path of an existing ".md" file under the root (any file, trash and conflict
// copies included).
Result<std::filesystem::path> resolve_markdown_file(const std::filesystem::path& root,
                                                    std::string_view relative);

// Shows the task folder, or its trash folder (created when missing), in the file manager.
Status open_vault_folder(platform::Opener& opener, const std::filesystem::path& root);
Status open_trash_folder(platform::Opener& opener, const std::filesystem::path& root);

// The file manager with the file selected; the file in the desktop's text editor.
Status reveal_task_file(platform::Opener& opener, const std::filesystem::path& root,
                        std::string_view relative);
Status open_markdown_file(platform::Opener& opener, const std::filesystem::path& root,
                          std::string_view relative);

}  // namespace qm
