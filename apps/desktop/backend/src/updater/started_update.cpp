#include "updater/started_update.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "updater/kept_program.h"
#include "updater/update_files.h"
#include "updater/update_folder.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxVersionBytes = 64;

void confirm(const UpdateFiles& files) {
  if (::access(files.kept.c_str(), F_OK) != 0) {
    ::unlink(files.confirmed.c_str());
    return;
  }
  UniqueFd marker(
      ::open(files.confirmed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (kept_program_is_watched(files.kept)) return;
  ::unlink(files.kept.c_str());
  ::unlink(files.confirmed.c_str());
}

// The note's version, when it reads as one; the note is used once.
std::string take_undone_note(const fs::path& note) {
  UniqueFd file(::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return {};
  char buffer[kMaxVersionBytes + 1];
  const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
  ::unlink(note.c_str());
  if (got <= 0 || static_cast<std::size_t>(got) > kMaxVersionBytes) return {};
  std::string version(buffer, static_cast<std::size_t>(got));
  const bool readable =
      std::all_of(version.begin(), version.end(), [](char c) { return c > ' ' && c < 0x7f; });
  return readable ? version : std::string();
}

}  // namespace

StartedUpdate confirm_started_update(const fs::path& target) {
  const auto files = update_files_of(target);
  confirm(files);
  remove_stale_update_folders(target);
  return {take_undone_note(files.undone)};
}

}  // namespace qm::updater
