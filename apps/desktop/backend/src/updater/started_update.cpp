#include "updater/started_update.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "updater/confirmation_lock.h"
#include "updater/kept_program.h"
#include "updater/update_files.h"
#include "updater/update_folder.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxVersionBytes = 64;

bool present(const fs::path& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

// Tells a waiting watcher that this version came up: the lock on the program file, then the
// confirmation file, which the watcher also finds after this process has ended. A
// confirmation that could not be written is answered; the lock still keeps the update.
Status confirm(const fs::path& target, const UpdateFiles& files) {
  if (!present(files.kept)) {
    ::unlink(files.confirmed.c_str());
    return ok();
  }
  const auto locked = hold_confirmation_lock(target);
  UniqueFd marker(
      ::open(files.confirmed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  const Status written =
      marker ? ok() : fail("write " + files.confirmed.string() + ": " + std::strerror(errno));
  if (kept_program_is_watched(files.kept)) {
    if (!written && !locked) return fail(written.error() + "; " + locked.error());
    return written;
  }
  release_confirmation_lock();
  ::unlink(files.confirmed.c_str());
  // A rollback that could not put the previous version back left it here with its note.
  if (!present(files.not_undone)) ::unlink(files.kept.c_str());
  return ok();
}

// The note's version, when it reads as one; `keep` leaves the note in place.
std::string read_note(const fs::path& note, bool keep) {
  UniqueFd file(::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return {};
  char buffer[kMaxVersionBytes + 1];
  const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
  if (!keep) ::unlink(note.c_str());
  if (got <= 0 || static_cast<std::size_t>(got) > kMaxVersionBytes) return {};
  std::string version(buffer, static_cast<std::size_t>(got));
  const bool readable =
      std::all_of(version.begin(), version.end(), [](char c) { return c > ' ' && c < 0x7f; });
  return readable ? version : std::string();
}

// An update that was taken back is told once. One whose previous version could not be put
// back is told at every start while that copy is there; once it is gone, nothing is told.
void read_notes(const UpdateFiles& files, StartedUpdate& started) {
  const bool kept = present(files.kept);
  if (auto version = read_note(files.not_undone, kept); !version.empty() && kept) {
    started.undone_version = version;
    started.previous_kept = files.kept.string();
    return;
  }
  started.undone_version = read_note(files.undone, false);
}

}  // namespace

StartedUpdate confirm_started_update(const fs::path& target) {
  const auto files = update_files_of(target);
  StartedUpdate started;
  if (auto confirmed = confirm(target, files); !confirmed) {
    started.confirm_problem = confirmed.error();
  }
  remove_stale_update_folders(target);
  read_notes(files, started);
  return started;
}

}  // namespace qm::updater
