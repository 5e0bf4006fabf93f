/*
 * Keeps the old program under a second name while an update is tried, and renames it back if the
 * update fails. A hard link is tried first and a synced copy second. File locks tell whether an
 * earlier kept program is still in use, so that check comes before its removal.
 */
#include "updater/kept_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file_io.h"
#include "updater/update_files.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

// Copies the open program file (read from its start) to `kept` through a sibling and a rename.
Status copy_to(int current, const fs::path& target, const fs::path& kept, mode_t mode) {
  // mkostemp fills in the name in place, so sibling holds the real path afterwards.
  std::string sibling = sibling_pattern(target, ".keep");
  UniqueFd out(::mkostemp(sibling.data(), O_CLOEXEC));
  if (!out) return fail(errno_text(errno));
  Status copied = copy_rest(current, out.get());
  // Mode and contents are settled before the rename, so the kept name never shows a half-written
  // file.
  if (copied && ::fchmod(out.get(), mode) != 0) copied = fail(errno_text(errno));
  if (copied) copied = sync_fd(out.get());
  if (copied && ::rename(sibling.c_str(), kept.c_str()) != 0) copied = fail(errno_text(errno));
  if (!copied) ::unlink(sibling.c_str());
  return copied;
}

}  // namespace

bool kept_program_is_watched(const fs::path& kept) {
  UniqueFd file(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return false;
  // A shared lock is refused only while another open file holds an exclusive one, so other shared
  // holders do not count as a watcher. A lock gained here ends when file closes.
  while (::flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
    if (errno != EINTR) return errno == EWOULDBLOCK;
  }
  return false;
}

Status keep_previous_program(const fs::path& target, int current, mode_t mode) {
  const auto kept = update_files_of(target).kept;
  if (kept_program_is_watched(kept)) {
    return fail("install the update: the previous update is still being checked");
  }
  // link fails if the name already exists, so the old copy has to go first; a missing one is fine.
  if (::unlink(kept.c_str()) != 0 && errno != ENOENT) {
    return fail("install the update: remove " + kept.string() + ": " + errno_text(errno));
  }
  // The second name keeps the old file alive when the target is later renamed over. Any link
  // failure leads to the copy, the only path that uses current and mode.
  if (::link(target.c_str(), kept.c_str()) != 0) {
    if (auto copied = copy_to(current, target, kept, mode); !copied) {
      return fail("install the update: keep the current version: " + copied.error());
    }
  }
  (void)sync_folder(target.parent_path());
  return ok();
}

Status put_previous_back(const fs::path& target) {
  const auto kept = update_files_of(target).kept;
  if (::rename(kept.c_str(), target.c_str()) != 0) return fail(errno_text(errno));
  ::unlink(kept.c_str());  // still there when it already was the target's file
  (void)sync_folder(target.parent_path());
  return ok();
}

}  // namespace qm::updater
