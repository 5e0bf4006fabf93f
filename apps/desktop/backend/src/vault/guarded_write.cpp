#include "vault/guarded_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "vault/conflict_copy.h"
#include "vault/content_hash.h"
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

// Two paths name one file when both exist and share device and inode; when one is
// missing, only their keys can tell.
bool same_location(const fs::path& a, const fs::path& b, std::string_view a_relative,
                   std::string_view b_relative) {
  struct stat first {
  }, second{};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return same_vault_path(a_relative, b_relative);
}

std::uint64_t mtime_ms_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1000000;
}

// Keeps the file at the target as a displaced copy unless it already holds the new text.
// A link at the target is replaced by the rename, never the file it points to.
Result<std::optional<std::string>> preserve_target(const fs::path& root, const fs::path& target,
                                                   const std::string& new_hash) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) {
    return std::optional<std::string>();
  }
  auto hash = content_hash_of_file(target);
  if (!hash) return fail("read " + target.string() + " before move: " + hash.error());
  if (*hash == new_hash) return std::optional<std::string>();
  auto copy = make_conflict_copy(target, target);
  if (!copy) {
    return fail("preserve " + target.string() + " before replacing it, to " +
                copy.error().path.string() + ": " + copy.error().cause);
  }
  return std::optional<std::string>(vault_relative_path(root, *copy));
}

}  // namespace

Result<WriteResult> write_task_file(const fs::path& root, std::string_view relative_path,
                                    std::string_view content,
                                    const std::optional<std::string>& previous_path,
                                    const std::optional<std::string>& expected_hash) {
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
    auto hash = content_hash_of_file(*protected_file);
    if (!hash) {
      return fail("read " + protected_file->string() + " before write: " + hash.error());
    }
    if (!same_content_hash(*expected_hash, *hash)) {
      auto copy = make_conflict_copy(*protected_file, *protected_file);
      if (!copy) {
        return fail("preserve external task change from " + protected_file->string() + " to " +
                    copy.error().path.string() + ": " + copy.error().cause);
      }
      result.conflict_path = vault_relative_path(root, *copy);
    }
  }

  const std::string new_hash = content_hash(content);
  const bool moves = previous && !same_location(*previous, *target, *previous_path, relative_path);
  // A new file must not silently replace a different one that already has its name; the
  // matrix list is the page's own file and is written plainly.
  const bool blind_create = !has_previous && !expected_hash && !is_matrix_list;
  if ((moves && exists_followed(*previous)) || blind_create) {
    auto displaced = preserve_target(root, *target, new_hash);
    if (!displaced) return fail(displaced.error());
    result.displaced_path = std::move(*displaced);
  }

  const fs::path folder = target->parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());
  if (auto written = write_file_atomically(*target, content); !written) {
    return fail(written.error());
  }

  if (has_previous) {
    auto again = vault_join(root, *previous_path);
    if (!again) return fail(again.error());
    // Decided again now that the target exists: on a disk that ignores letter case the two
    // names are one file, which must survive.
    if (!same_location(*again, *target, *previous_path, relative_path) && exists_followed(*again) &&
        ::unlink(again->c_str()) != 0) {
      return fail("remove " + again->string() + ": " + errno_text(errno));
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
