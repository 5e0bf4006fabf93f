#pragma once

#include <filesystem>
#include <vector>

#include "util/result.h"

namespace qm {

// The user's Documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents.
// Fails with "Could not resolve the user home directory." when HOME is not set.
Result<std::filesystem::path> documents_dir();

// "Quillmark AI" and the older "Quillmark AI Roda" in the Documents folder, or nothing.
std::vector<std::filesystem::path> default_vault_roots();

// The default task folder: the older one only when the newer is missing and it exists.
Result<std::filesystem::path> default_vault_root();

}  // namespace qm
