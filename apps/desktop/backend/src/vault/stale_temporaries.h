#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qm {

// The writer's process id when `name` is one of the temporary names a save gives a task
// file or the matrix list: "{file}.md.{pid}-{n}.tmp" (".md" in any letter case) or
// "matrices.json.{pid}-{n}.tmp", numbers in plain decimal.
std::optional<pid_t> temporary_writer(std::string_view name, bool matrix_folder);

// Removes the temporaries of saves that were killed: our own names only (above), regular
// files only, when the writer is no longer running or the file is older than a day. Looks
// in Tasks and Archive (every folder below them, links not followed), ".quillmark" and
// ".quillmark/trash". Nothing else is touched; failures are passed over. Answers the count.
std::size_t remove_stale_temporaries(const std::filesystem::path& root,
                                     std::time_t now = std::time(nullptr));

}  // namespace qm
