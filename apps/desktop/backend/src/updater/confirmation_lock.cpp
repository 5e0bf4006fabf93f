#include "updater/confirmation_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "util/unique_fd.h"

namespace qm::updater {

namespace {

std::mutex held_lock;
UniqueFd held;

}  // namespace

Status hold_confirmation_lock(const std::filesystem::path& target) {
  UniqueFd file(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return fail("lock " + target.string() + ": " + std::strerror(errno));
  // A watcher only tries the lock for a moment, so waiting for it is short.
  while (::flock(file.get(), LOCK_SH) != 0) {
    if (errno != EINTR) return fail("lock " + target.string() + ": " + std::strerror(errno));
  }
  std::lock_guard lock(held_lock);
  held = std::move(file);
  return ok();
}

void release_confirmation_lock() {
  std::lock_guard lock(held_lock);
  held.reset();
}

bool confirmation_lock_held(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  int result = 0;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  const bool held_elsewhere = result != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the lock when this probe got it
  return held_elsewhere;
}

}  // namespace qm::updater
