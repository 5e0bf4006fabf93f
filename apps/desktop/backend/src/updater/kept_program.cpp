#include "updater/kept_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "updater/update_files.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

std::string cause() {
  return std::strerror(errno);
}

Status write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(cause());
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return ok();
}

// Copies the open program file to `kept` through a sibling and a rename.
Status copy_to(int current, const fs::path& target, const fs::path& kept, mode_t mode) {
  std::string sibling = sibling_pattern(target, ".keep");
  UniqueFd out(::mkostemp(sibling.data(), O_CLOEXEC));
  if (!out) return fail(cause());
  char buffer[1 << 16];
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(current, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    auto written =
        got < 0 ? fail(cause()) : write_all(out.get(), buffer, static_cast<std::size_t>(got));
    if (!written) {
      ::unlink(sibling.c_str());
      return written;
    }
    offset += got;
  }
  if (::fchmod(out.get(), mode) != 0 || ::fsync(out.get()) != 0 ||
      ::rename(sibling.c_str(), kept.c_str()) != 0) {
    const auto text = cause();
    ::unlink(sibling.c_str());
    return fail(text);
  }
  return ok();
}

void sync_folder(const fs::path& folder) {
  UniqueFd parent(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent) ::fsync(parent.get());
}

}  // namespace

bool kept_program_is_watched(const fs::path& kept) {
  UniqueFd file(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return false;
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
  if (::unlink(kept.c_str()) != 0 && errno != ENOENT) {
    return fail("install the update: remove " + kept.string() + ": " + cause());
  }
  if (::link(target.c_str(), kept.c_str()) != 0) {
    if (auto copied = copy_to(current, target, kept, mode); !copied) {
      return fail("install the update: keep the current version: " + copied.error());
    }
  }
  sync_folder(target.parent_path());
  return ok();
}

Status put_previous_back(const fs::path& target) {
  const auto kept = update_files_of(target).kept;
  if (::rename(kept.c_str(), target.c_str()) != 0) return fail(cause());
  ::unlink(kept.c_str());  // still there when it already was the target's file
  sync_folder(target.parent_path());
  return ok();
}

}  // namespace qm::updater
