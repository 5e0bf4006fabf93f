#include "vault/guarded_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "vault/content_hash.h"
#include "vault/file_swap.h"
#include "vault/matrices_file.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

bool exists_followed(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool same_file(const fs::path& a, const fs::path& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Two paths name one file when both exist and share device and inode; when one is
// missing, only their keys can tell.
bool same_location(const fs::path& a, const fs::path& b, std::string_view a_relative,
                   std::string_view b_relative) {
  if (exists_followed(a) && exists_followed(b)) return same_file(a, b);
  return same_vault_path(a_relative, b_relative);
}

std::uint64_t mtime_ms_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1000000;
}

// What the file taken out of the target by the swap is judged against, and what its copy
// becomes in the answer.
struct TargetCheck {
  enum class Copy { None, Conflict, Displaced } copy = Copy::None;
  std::string expected_hash;
};

// A file that a move may replace must be readable now, so a failure comes before anything
// is written. A link at the target is replaced by the swap, never the file it points to.
Status check_replaceable(const fs::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return ok();
  if (auto fd = open_regular_for_read(target); !fd) {
    return fail("read " + target.string() + " before move: " + fd.error());
  }
  return ok();
}

// Judges what the swap took out of the target: dropped when it is the version the write
// may replace, otherwise kept as the answer's conflict or displaced copy.
Status settle_target(const fs::path& root, const fs::path& target, const fs::path& aside,
                     const TargetCheck& check, WriteResult& result) {
  if (check.copy == TargetCheck::Copy::None) {
    ::unlink(aside.c_str());
    return ok();
  }
  const bool conflict = check.copy == TargetCheck::Copy::Conflict;
  auto kept = settle_aside(aside, target, check.expected_hash);
  if (!kept) {
    const std::string copy = kept.error().path.string() + ": " + kept.error().cause;
    return fail(conflict ? "preserve external task change from " + target.string() + " to " + copy
                         : "preserve " + target.string() + " before replacing it, to " + copy);
  }
  if (*kept) {
    (conflict ? result.conflict_path : result.displaced_path) = vault_relative_path(root, **kept);
  }
  return ok();
}

// Moves the old file of a move aside and deletes it only when it is the version the page
// replaced; anything else (an edit made meanwhile) stays as a conflict copy beside it.
Status leave_previous(const fs::path& root, const fs::path& previous,
                      const std::optional<std::string>& expected_hash, const FileSteps& steps,
                      WriteResult& result) {
  steps.reach(FileStep::BeforePreviousMoved);
  auto aside = move_aside(previous);
  if (!aside) return fail("remove " + previous.string() + ": " + aside.error());
  if (!*aside) return ok();
  steps.reach(FileStep::PreviousMoved);
  auto kept = settle_aside(**aside, previous, expected_hash);
  if (!kept) {
    return fail("preserve external task change from " + previous.string() + " to " +
                kept.error().path.string() + ": " + kept.error().cause);
  }
  if (*kept && !result.conflict_path) result.conflict_path = vault_relative_path(root, **kept);
  return ok();
}

}  // namespace

Result<WriteResult> write_task_file(const fs::path& root, std::string_view relative_path,
                                    std::string_view content,
                                    const std::optional<std::string>& previous_path,
                                    const std::optional<std::string>& expected_hash,
                                    const FileSteps& steps) {
  const bool has_previous = previous_path && !previous_path->empty();
  const bool is_matrix_list = same_vault_path(relative_path, kMatrixListPath);
  if (!is_task_file_path(relative_path) && (has_previous || !is_matrix_list)) {
    return fail(not_task_file_text(relative_path));
  }
  if (has_previous && !is_task_file_path(*previous_path)) {
    return fail(not_task_file_text(*previous_path));
  }

  auto target = vault_join(root, relative_path);
  if (!target) return fail(target.error());
  std::optional<fs::path> previous;
  if (has_previous) {
    auto joined = vault_join(root, *previous_path);
    if (!joined) return fail(joined.error());
    previous = std::move(*joined);
  }

  std::optional<fs::path> protected_file;
  if (previous && exists_followed(*previous)) {
    protected_file = previous;
  } else if (exists_followed(*target)) {
    protected_file = *target;
  }

  WriteResult result;
  if (expected_hash) {
    if (!protected_file) {
      result.content_hash = std::string(trim_hash(*expected_hash));
      return result;
    }
    // Only whether it can be read is known now; its version is judged on what the swap
    // or the move takes out, so an edit landing during the write is judged too.
    if (auto fd = open_regular_for_read(*protected_file); !fd) {
      return fail("read " + protected_file->string() + " before write: " + fd.error());
    }
  }

  const std::string new_hash = content_hash(content);
  const bool moves = previous && !same_location(*previous, *target, *previous_path, relative_path);
  const bool previous_exists = previous && exists_followed(*previous);
  // A new file must not silently replace a different one that already has its name; the
  // matrix list is the page's own file and is written plainly.
  const bool blind_create = !has_previous && !expected_hash && !is_matrix_list;
  TargetCheck target_check;
  if ((moves && previous_exists) || blind_create) {
    if (auto replaceable = check_replaceable(*target); !replaceable) {
      return fail(replaceable.error());
    }
    target_check = {TargetCheck::Copy::Displaced, new_hash};
  } else if (expected_hash) {
    target_check = {TargetCheck::Copy::Conflict, std::string(*expected_hash)};
  }
  // The version the old file of a move may be deleted with: the page's, or without one the
  // version there now. A file that turns up there later has none and is kept.
  std::optional<std::string> previous_expected;
  if (previous_exists && !same_file(*previous, *target)) {
    if (expected_hash) {
      previous_expected = *expected_hash;
    } else if (auto hash = content_hash_of_file(*previous)) {
      previous_expected = *hash;
    }
  }

  const fs::path folder = target->parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());
  auto temp = write_temp_sibling(*target, content);
  if (!temp) return fail(temp.error());
  steps.reach(FileStep::TemporaryWritten);
  auto swapped = swap_into_place(*temp, *target, steps);
  if (!swapped) {
    ::unlink(temp->c_str());
    return fail("replace " + target->string() + ": " + swapped.error());
  }
  steps.reach(FileStep::TargetSwapped);
  if (*swapped) {
    if (auto settled = settle_target(root, *target, **swapped, target_check, result); !settled) {
      return fail(settled.error());
    }
  }
  (void)sync_folder(folder);

  if (has_previous) {
    auto again = vault_join(root, *previous_path);
    if (!again) return fail(again.error());
    // Decided again now that the target exists: on a disk that ignores letter case the two
    // names are one file, which must survive.
    if (!same_location(*again, *target, *previous_path, relative_path)) {
      if (auto left = leave_previous(root, *again, previous_expected, steps, result); !left) {
        return fail(left.error());
      }
    }
  }

  result.written = true;
  result.content_hash = new_hash;
  result.mtime_ms = mtime_ms_of(*target);
  return result;
}

nlohmann::json to_json(const WriteResult& result) {
  auto optional = [](const std::optional<std::string>& value) -> nlohmann::json {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  return {{"written", result.written},
          {"conflictPath", optional(result.conflict_path)},
          {"displacedPath", optional(result.displaced_path)},
          {"contentHash", result.content_hash},
          {"mtimeMs", result.mtime_ms}};
}

}  // namespace qm
