/*
 * Prepares a vault folder by creating its missing subfolders and then clearing stale temporaries.
 */
#include "vault/vault_layout.h"

#include <sys/stat.h>

#include <system_error>

#include "vault/stale_temporaries.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

Result<bool> ensure_vault_layout(const fs::path& root) {
  struct stat info {};
  // Must be read before the loop, because create_directories also creates a missing root.
  const bool existed = ::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  for (const char* folder : {"Tasks/active", "Tasks/completed", "Archive", ".quillmark/trash"}) {
    auto path = vault_join(root, folder);
    if (!path) return fail(path.error());
    std::error_code error;
    fs::create_directories(*path, error);
    // A failure returns at once and leaves the folders already made.
    if (error) return fail("create " + path->string() + ": " + error.message());
  }
  remove_stale_temporaries(root);
  return existed;
}

}  // namespace qm
