#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"
#include "vault/file_steps.h"

namespace qm {

// The answer of one guarded write.
struct WriteResult {
  bool written = false;
  std::optional<std::string> conflict_path;
  std::optional<std::string> displaced_path;
  std::string content_hash;
  std::uint64_t mtime_ms = 0;
};

// Writes a task file (or the matrix list) through a flushed temporary sibling that is
// exchanged with the target in one step. What the exchange takes out is kept as a conflict
// copy when it is not the expected version (changed outside the app, also during the
// write) and as a displaced copy when a different file stood at the new place of a move;
// the old file of a move is moved aside and judged the same way before it is deleted.
// Nothing is written when the expected file is gone.
Result<WriteResult> write_task_file(const std::filesystem::path& root,
                                    std::string_view relative_path, std::string_view content,
                                    const std::optional<std::string>& previous_path,
                                    const std::optional<std::string>& expected_hash,
                                    const FileSteps& steps = {});

nlohmann::json to_json(const WriteResult& result);

}  // namespace qm
