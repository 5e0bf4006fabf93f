/*
 * Creates a locked download folder beside the program file and clears away folders whose writer is
 * gone. Both sides meet through flock: a live UpdateFolder keeps its descriptor open and with it
 * the lock, while the cleanup removes only a folder it can lock itself. The kernel drops the lock
 * once the last descriptor is closed, also for a killed process.
 */
#include "updater/update_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "updater/update_files.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPurpose = ".update";
// Must equal the number of X characters in sibling_pattern, or the cleanup would recognise no
// folder.
constexpr std::size_t kRandomPart = 6;

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

UniqueFd open_folder(const fs::path& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool lock_without_waiting(int fd) {
  // A signal can interrupt flock, so EINTR is tried again; a lock held elsewhere fails at once.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

Result<UpdateFolder> UpdateFolder::create(const fs::path& target) {
  std::string pattern = sibling_pattern(target, kPurpose);
  if (::mkdtemp(pattern.data()) == nullptr) {
    return fail("prepare the update: create a folder beside " + target.string() + ": " +
                std::strerror(errno));
  }
  // Locked before anything is written into it; a cleanup that got in first has removed it.
  errno = 0;
  UniqueFd lock = open_folder(pattern);
  struct stat info {};
  // A cleanup may lock and delete the folder between mkdtemp and this lock. The open descriptor
  // still works then, but its link count is zero, so the folder is refused.
  if (!lock || !lock_without_waiting(lock.get()) || ::fstat(lock.get(), &info) != 0 ||
      info.st_nlink == 0) {
    const std::string cause = errno != 0 ? std::strerror(errno) : "it was removed";
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return fail("prepare the update: lock " + pattern + ": " + cause);
  }
  return UpdateFolder(pattern, std::move(lock));
}

UpdateFolder::UpdateFolder(fs::path path, UniqueFd lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}

// The exchange leaves the source path empty; otherwise the source's destructor would delete the
// folder this object now owns.
UpdateFolder::UpdateFolder(UpdateFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), lock_(std::move(other.lock_)) {}

UpdateFolder::~UpdateFolder() {
  // The folder is removed while the lock is still held, because lock_ is destroyed after this
  // body.
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

bool is_update_folder_name(std::string_view name, std::string_view program) {
  if (program.empty() || !name.starts_with('.')) return false;
  name.remove_prefix(1);
  if (!name.starts_with(program)) return false;
  name.remove_prefix(program.size());
  if (!name.starts_with(kPurpose)) return false;
  name.remove_prefix(kPurpose.size());
  if (!name.starts_with('-')) return false;
  name.remove_prefix(1);
  // For the program "qm", ".qm.update-a1B2c3" passes, while ".qm.update-a1B2c" fails here with
  // five characters.
  if (name.size() != kRandomPart) return false;
  for (char c : name) {
    if (!is_letter_or_digit(c)) return false;
  }
  return true;
}

std::size_t remove_stale_update_folders(const fs::path& target) {
  const auto program = target.filename().string();
  std::size_t removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const auto& path = it->path();
    if (!is_update_folder_name(path.filename().string(), program)) continue;
    UniqueFd folder = open_folder(path);  // a link is refused here
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0700) {
      continue;
    }
    if (!lock_without_waiting(folder.get())) continue;  // an install is writing into it
    std::error_code ignored;
    // remove_all reports failure as the largest uintmax_t, so that value must not count as a
    // removal.
    if (fs::remove_all(path, ignored) != static_cast<std::uintmax_t>(-1) && !ignored) ++removed;
  }
  return removed;
}

}  // namespace qm::updater
