/*
 * Wraps POSIX reads, writes and flushes so that a failure comes back as a Status with its cause in
 * words, and a call broken off by a signal is repeated. Copying reads a block and hands it to the
 * writer until the source ends; flushing a folder opens it and flushes that descriptor.
 * Descriptors passed in stay open and belong to the caller.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "util/unique_fd.h"

namespace qm {

std::string errno_text(int error) {
  return std::generic_category().message(error);
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text(errno));
    }
    if (count == 0) return fail("the write took no bytes");
    // A write may take only part of the bytes: after 3 of 10, the next round starts at byte 3 with
    // 7 left.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return ok();
}

Status copy_rest(int from, int to) {
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text(errno));
    }
    if (count == 0) return ok();
    if (auto written = write_all(to, {buffer.data(), static_cast<std::size_t>(count)}); !written) {
      return written;
    }
  }
}

Status sync_fd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(errno_text(errno));
  }
  return ok();
}

Status sync_folder(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return fail(errno_text(errno));
  return sync_fd(fd.get());
}

}  // namespace qm
