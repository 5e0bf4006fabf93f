#pragma once

#include <filesystem>

#include "util/result.h"

namespace qm {

// Creates Tasks/active, Tasks/completed, Archive and .quillmark/trash (and the root), and
// removes the temporaries that killed saves left behind. Answers whether the root existed
// as a folder before.
Result<bool> ensure_vault_layout(const std::filesystem::path& root);

}  // namespace qm
