/*
 * Replaces and removes files by renaming, so that what stood at a name can be judged before it is
 * deleted. swap_into_place and move_aside answer the path where the old entry now lies, and
 * settle_aside then deletes that entry or gives it a conflict-copy name. Renames with flags are
 * tried first; where the file system refuses them, copies, hard links or plain renames take over.
 * The rename helper answers an errno value, 0 for success, so callers can branch on the cause
 * before turning it into text.
 */
#include "vault/file_swap.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "vault/conflict_copy.h"
#include "vault/content_hash.h"
#include "vault/temp_names.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Tries allowed for a transient error. The waits between five tries are 40, 80, 120 and 160 ms, so
// a lasting error is reported after about 400 ms.
constexpr int kAttempts = 5;

// The file system has no such rename (old kernels, some network and FUSE file systems).
bool refused_flag(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool transient(int error) {
  return error == EACCES || error == EPERM || error == EBUSY;
}

void pause_after(int attempt) {
  std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
}

int rename_flags(const fs::path& from, const fs::path& to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// Uses lstat, so a link to a folder counts as a link and may be taken out like a file.
bool is_folder(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Without the exchange: a flushed copy of a regular file at the target, then a plain rename.
Result<std::optional<fs::path>> copy_aside_and_rename(const fs::path& temp,
                                                      const fs::path& target) {
  std::optional<fs::path> aside;
  struct stat info {};
  // Only a regular file gets a copy; for a link or other special entry the answer stays empty even
  // though the rename replaces it.
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    auto copied = copy_to_new_file(target, [&](std::size_t) { return temp_sibling(target); });
    if (!copied) {
      // The error may name the target itself, which must survive; any other path is taken for the
      // copy and removed.
      if (copied.error().path != target) ::unlink(copied.error().path.c_str());
      return fail(copied.error().cause);
    }
    aside = *copied;
  }
  if (auto renamed = rename_replace(temp, target); !renamed) {
    // The failed rename left the target where it was, so the copy is not needed.
    if (aside) ::unlink(aside->c_str());
    return fail(renamed.error());
  }
  return aside;
}

// Renames `from` to the first free name of `name_for` without replacing anything.
FileResult<fs::path> rename_to_free_name(const fs::path& from,
                                         const std::function<fs::path(std::size_t)>& name_for) {
  for (std::size_t n = 0;; ++n) {
    fs::path candidate = name_for(n);
    int error = rename_flags(from, candidate, RENAME_NOREPLACE);
    if (error == 0) return candidate;
    if (error == EEXIST) continue;
    if (!refused_flag(error)) return std::unexpected(FileError{candidate, errno_text(error)});
    // A hard link takes a name only while it is free, as the flag would.
    error = ::link(from.c_str(), candidate.c_str()) == 0 ? 0 : errno;
    if (error == EEXIST) continue;
    if (error == 0) {
      ::unlink(from.c_str());
      return candidate;
    }
    // Copying starts at the name that was just refused, not at the first: with n = 2, k = 0 asks
    // for name 2 again and k = 1 for name 3.
    auto copied = copy_to_new_file(from, [&](std::size_t k) { return name_for(n + k); });
    if (!copied) return std::unexpected(copied.error());
    ::unlink(from.c_str());
    return *copied;
  }
}

}  // namespace

Result<std::optional<fs::path>> swap_into_place(const fs::path& temp, const fs::path& target,
                                                const FileSteps& steps) {
  if (steps.exchange_refused) return copy_aside_and_rename(temp, target);
  int attempt = 1;
  // Bounds the case where the target vanishes before the exchange and is back before the plain
  // take. Such a round costs no attempt and no pause, so without the bound it could spin.
  for (int round = 0; round < 100; ++round) {
    int error = rename_flags(temp, target, RENAME_EXCHANGE);
    if (error == 0) {
      // After the exchange `temp` names what stood at the target, so this looks at the old entry.
      // For a folder the same exchange is run again to turn the names back.
      if (is_folder(temp)) {
        rename_flags(temp, target, RENAME_EXCHANGE);
        return fail(errno_text(EISDIR));
      }
      return std::optional<fs::path>(temp);
    }
    if (error == ENOENT) {
      // Nothing at the target: take the name only while it stays free.
      error = rename_flags(temp, target, RENAME_NOREPLACE);
      if (error == 0) return std::optional<fs::path>();
      if (error == EEXIST) continue;
    }
    if (refused_flag(error)) return copy_aside_and_rename(temp, target);
    if (!transient(error) || attempt == kAttempts) return fail(errno_text(error));
    pause_after(attempt++);
  }
  return fail("the target kept changing");
}

Result<std::optional<fs::path>> move_aside(const fs::path& path) {
  for (;;) {
    const fs::path aside = temp_sibling(path);
    int error = rename_flags(path, aside, RENAME_NOREPLACE);
    if (refused_flag(error)) {
      struct stat info {};
      // A plain rename would replace an entry that has this name, so a taken name is skipped and
      // another one drawn.
      if (::lstat(aside.c_str(), &info) == 0) continue;
      error = ::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
    }
    if (error == EEXIST) continue;
    if (error == ENOENT) return std::optional<fs::path>();
    if (error != 0) return fail(errno_text(error));
    if (is_folder(aside)) {
      // No replacing here either: something new may have taken the old name meanwhile.
      rename_flags(aside, path, RENAME_NOREPLACE);
      return fail(errno_text(EISDIR));
    }
    return std::optional<fs::path>(aside);
  }
}

FileResult<std::optional<fs::path>> settle_aside(const fs::path& aside, const fs::path& beside,
                                                 const std::optional<std::string>& expected_hash) {
  struct stat info {};
  if (::lstat(aside.c_str(), &info) != 0) return std::optional<fs::path>();
  const auto drop = [&]() -> FileResult<std::optional<fs::path>> {
    if (::unlink(aside.c_str()) != 0 && errno != ENOENT) {
      return std::unexpected(FileError{aside, errno_text(errno)});
    }
    return std::optional<fs::path>();
  };
  // Unlinking a link removes the link alone, never the file it points to.
  if (!S_ISREG(info.st_mode)) return drop();
  if (expected_hash) {
    // A file that cannot be read is kept: it may hold what someone else wrote.
    auto hash = content_hash_of_file(aside);
    if (hash && same_content_hash(*expected_hash, *hash)) return drop();
  }
  // Taken once, so the candidate names differ only in n while a free one is sought.
  const std::uint64_t ms = now_ms();
  auto kept =
      rename_to_free_name(aside, [&](std::size_t n) { return conflict_copy_name(beside, ms, n); });
  if (!kept) return std::unexpected(kept.error());
  return std::optional<fs::path>(*kept);
}

}  // namespace qm
