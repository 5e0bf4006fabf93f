#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace qm {

// One file as listed: vault-relative path, text, modification time, SHA-256.
struct TaskFile {
  std::string path;
  std::string content;
  std::uint64_t mtime_ms = 0;
  std::string content_hash;
  // Its record in the answer when that was written as the file was read (the content is then
  // empty); otherwise empty.
  std::vector<std::uint8_t> record;
  // Unchanged since the listing the page named: left out of the answer (the page holds it).
  bool unchanged = false;
};

// What a listing that names the last one adds to the files changed since: the paths listed then
// that are gone now (or can no longer be read), and how many files it lists in all.
struct ListingChanges {
  std::vector<std::string> removed;
  std::size_t count = 0;
};

// Files sorted by the UTF-8 bytes of their paths; errors "{path}: {message}" in the order met.
struct TaskFileList {
  std::vector<TaskFile> files;
  std::vector<std::string> errors;
  // The id a later listing of the task files may name to leave out what has not changed;
  // 0 for other listings.
  std::uint64_t listing = 0;
  // Set when the listing names the last one; only the files changed since are in `files`.
  std::optional<ListingChanges> changes;
};

constexpr std::size_t kTaskFileLimit = 1024 * 1024;

// OpenTasks: the task files of "Tasks/active" alone, where open tasks are kept.
enum class ListingMode { TaskFiles, OpenTasks, ConflictCopies };

// The Markdown files below "Tasks" and "Archive" of a granted root. Links are never followed;
// per-file problems become error lines.
Result<TaskFileList> read_task_files(const std::filesystem::path& root);
Result<TaskFileList> list_conflict_copies(const std::filesystem::path& root);

// The same listings as the answer record of `listing_answer`, each file's record written by
// the thread that read it. Named by `since`, the task files' last listing makes this one an
// account of the changes since: the files changed or added, and the paths removed.
Result<nlohmann::ordered_json> task_files_answer(const std::filesystem::path& root,
                                                 std::optional<std::string_view> since = {});
Result<nlohmann::ordered_json> conflict_copies_answer(const std::filesystem::path& root);
// The open tasks' files alone, for a first look at a large folder; no listing id.
Result<nlohmann::ordered_json> open_task_files_answer(const std::filesystem::path& root);

// Walks one folder (its vault-relative path given) into the list.
void collect_markdown_files(const std::filesystem::path& folder, const std::string& relative,
                            TaskFileList& list, ListingMode mode);

// The answer record {files: [{path, content, mtimeMs, contentHash}], errors}, written as JSON
// text straight from the list (no value tree); the list's texts are released as it goes. A
// task-file listing adds its id as "listing", and one naming the last listing its "removed"
// paths and the "count" of files it holds.
nlohmann::ordered_json listing_answer(TaskFileList&& list);

}  // namespace qm
