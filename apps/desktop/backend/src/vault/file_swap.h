#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vault/safe_file.h"
#include "vault/file_steps.h"

namespace qm {

// Puts the flushed temporary file `temp` at `target` in one step, exchanging the two names,
// so whatever stood at the target is never lost: it now lies at the answered path (nothing
// when the name was free). Where the file system refuses the exchange, the target is first
// copied aside and then replaced by a plain rename. A folder at the target is put back and
// refused. Errors carry the cause only; `temp` is left for the caller to remove.
Result<std::optional<std::filesystem::path>> swap_into_place(const std::filesystem::path& temp,
                                                             const std::filesystem::path& target,
                                                             const FileSteps& steps);

// Moves the entry at `path` to a fresh temporary sibling in one step, so what stood there
// can be judged before it is deleted. Nothing when the entry is gone; a folder is put back
// and refused. The error is the cause.
Result<std::optional<std::filesystem::path>> move_aside(const std::filesystem::path& path);

// Deletes a set-aside file when it holds the version with `expected_hash`; otherwise gives
// it a conflict-copy name beside `beside` (without copying) and answers that path. Without
// an expected hash every file is kept. An entry that is not a regular file holds nothing
// to keep and is deleted.
FileResult<std::optional<std::filesystem::path>> settle_aside(
    const std::filesystem::path& aside, const std::filesystem::path& beside,
    const std::optional<std::string>& expected_hash);

}  // namespace qm
