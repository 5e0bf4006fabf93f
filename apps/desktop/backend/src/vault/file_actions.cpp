/*
 * Opens task folders and files in desktop programs on behalf of the page. Folder requests first
 * confirm that the root exists, and file requests go through `resolve_markdown_file`, so the
 * opener receives only a path that was joined by `vault_join`, exists and ends in ".md". Failures
 * come back as text with the step and path in front of the cause.
 */
#include "vault/file_actions.h"

#include <sys/stat.h>

#include "platform/open_folder.h"
#include "util/utf8.h"
#include "vault/trash.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

Status require_existing_root(const fs::path& root) {
  struct stat info {};
  if (::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return ok();
  return fail("Vault folder does not exist: " + root.string());
}

Result<fs::path> resolve_markdown_file(const fs::path& root, std::string_view relative) {
  auto path = vault_join(root, relative);
  if (!path) return fail(path.error());
  struct stat info {};
  // Existence is tested before the extension, so a missing "notes.txt" is reported as missing and
  // not as the wrong type.
  if (::stat(path->c_str(), &info) != 0) return fail("Task file does not exist: " + path->string());
  const std::string name = path->filename().string();
  const auto dot = name.rfind('.');
  // The match is case-sensitive: "plan.md" passes, while "plan.MD" and a file named just ".md" are
  // refused.
  const bool markdown =
      dot != std::string::npos && dot != 0 && name.substr(dot + 1) == "md" && utf8::is_valid(name);
  if (!markdown) return fail("Only Markdown task files can be opened.");
  return *path;
}

Status open_vault_folder(platform::Opener& opener, const fs::path& root) {
  if (auto exists = require_existing_root(root); !exists) return exists;
  return open_folder_in_file_manager(opener, root);
}

Status open_trash_folder(platform::Opener& opener, const fs::path& root) {
  // Checked before `ensure_trash_folder`, which is thus not asked to create anything for a root
  // that is missing.
  if (auto exists = require_existing_root(root); !exists) return exists;
  auto trash = ensure_trash_folder(root);
  if (!trash) return fail(trash.error());
  return open_folder_in_file_manager(opener, *trash);
}

Status reveal_task_file(platform::Opener& opener, const fs::path& root, std::string_view relative) {
  auto path = resolve_markdown_file(root, relative);
  if (!path) return fail(path.error());
  if (auto shown = opener.reveal_file(*path); !shown) {
    return fail("reveal " + path->string() + ": " + shown.error());
  }
  return ok();
}

Status open_markdown_file(platform::Opener& opener, const fs::path& root,
                          std::string_view relative) {
  auto path = resolve_markdown_file(root, relative);
  if (!path) return fail(path.error());
  if (auto opened = opener.open_text_file(*path); !opened) {
    return fail("open " + path->string() + ": " + opened.error());
  }
  return ok();
}

}  // namespace qm
