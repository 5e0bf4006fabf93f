/*
 * Reads, creates, copies and replaces files so that a failure is reported and a target is never
 * seen half written. Replacing runs in a fixed order: write a temporary sibling, flush it, close
 * it, rename it over the target, then flush the folder. Copying shares the exclusive creation step
 * but writes straight to its new name. Descriptors are owned by UniqueFd, and errno is saved
 * before any cleanup call that could overwrite it.
 */
#include "vault/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "vault/temp_names.h"

namespace qm {

namespace fs = std::filesystem;

Result<UniqueFd> open_regular_for_read(const fs::path& path) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once. The type is then checked
  // on the descriptor, not the path, so a name swapped in between cannot change the answer.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return fail(errno_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail(errno_text(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  // Regular files never block; reads after this use ordinary blocking semantics.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Result<std::string> read_up_to(int fd, std::size_t limit) {
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit) + 1);
  }
  std::array<char, 64 * 1024> buffer;
  while (bytes.size() <= limit) {
    // Asking for one byte beyond the limit lets the caller tell a full file from one that is too
    // large. With a limit of 100000 and full reads, the rounds ask for 65536 and 34465 bytes and
    // stop at 100001.
    const std::size_t want = std::min(buffer.size(), limit + 1 - bytes.size());
    const ssize_t count = ::read(fd, buffer.data(), want);
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text(errno));
    }
    if (count == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

FileResult<CreatedFile> create_exclusive(const std::function<fs::path(std::size_t)>& name_for,
                                         std::optional<mode_t> mode) {
  for (std::size_t attempt = 0;; ++attempt) {
    fs::path path = name_for(attempt);
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) {
      const int error = errno;
      // Nothing bounds this loop, so name_for must come up with a free name sooner or later.
      if (error == EEXIST) continue;
      return std::unexpected(FileError{std::move(path), errno_text(error)});
    }
    // The umask narrows the mode given to open, for example 0666 to 0644 under 022, so an exact
    // mode has to be set afterwards.
    if (mode && ::fchmod(fd.get(), *mode) != 0) {
      const int error = errno;
      fd.reset();
      ::unlink(path.c_str());
      return std::unexpected(FileError{std::move(path), errno_text(error)});
    }
    return CreatedFile{std::move(fd), std::move(path)};
  }
}

std::optional<mode_t> existing_mode(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Drops the file type bits: 0100644 becomes 0644.
  return info.st_mode & 07777;
}

Status rename_replace(const fs::path& from, const fs::path& to) {
  constexpr int kAttempts = 5;
  for (int attempt = 1;; ++attempt) {
    if (::rename(from.c_str(), to.c_str()) == 0) return ok();
    const int error = errno;
    const bool transient = error == EACCES || error == EPERM || error == EBUSY;
    // The fifth failure returns without sleeping. The waits before it are 40, 80, 120 and 160 ms,
    // so the calling thread can be held for 400 ms.
    if (!transient || attempt == kAttempts) return fail(errno_text(error));
    std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
  }
}

FileResult<fs::path> copy_to_new_file(const fs::path& source,
                                      const std::function<fs::path(std::size_t)>& name_for) {
  auto input = open_regular_for_read(source);
  if (!input) return std::unexpected(FileError{source, input.error()});
  struct stat info {};
  ::fstat(input->get(), &info);
  auto created = create_exclusive(name_for, info.st_mode & 0777);
  if (!created) return std::unexpected(created.error());
  auto fail_copy = [&](std::string cause) -> FileResult<fs::path> {
    // A partial copy is left for the user to see; the error names it.
    return std::unexpected(FileError{created->path, std::move(cause)});
  };
  if (auto copied = copy_rest(input->get(), created->fd.get()); !copied) {
    return fail_copy(copied.error());
  }
  if (auto synced = sync_fd(created->fd.get()); !synced) return fail_copy(synced.error());
  // The close is checked because some file systems report a failed write only then.
  if (const int error = created->fd.close_checked(); error != 0) {
    return fail_copy(errno_text(error));
  }
  (void)sync_folder(created->path.parent_path());
  // The folder flush does not affect the answer, since the copy is already complete.
  return created->path;
}

Result<fs::path> write_temp_sibling(const fs::path& target, std::string_view bytes) {
  const auto mode = existing_mode(target);
  // The attempt number is ignored, so temp_sibling has to give a different name on each call for a
  // taken name to be passed over.
  auto created = create_exclusive([&](std::size_t) { return temp_sibling(target); },
                                  mode ? std::optional<mode_t>(*mode & 0777) : std::nullopt);
  if (!created)
    return fail("write " + created.error().path.string() + ": " + created.error().cause);
  const fs::path temp = created->path;
  auto give_up = [&](const std::string& cause) {
    created->fd.reset();
    ::unlink(temp.c_str());
    return fail("write " + temp.string() + ": " + cause);
  };
  if (auto written = write_all(created->fd.get(), bytes); !written) {
    return give_up(written.error());
  }
  if (auto synced = sync_fd(created->fd.get()); !synced) return give_up(synced.error());
  if (const int error = created->fd.close_checked(); error != 0) {
    return give_up(errno_text(error));
  }
  return temp;
}

Status write_file_atomically(const fs::path& target, std::string_view bytes) {
  auto temp = write_temp_sibling(target, bytes);
  if (!temp) return fail(temp.error());
  // The temporary file is a sibling of the target, which normally keeps both on one file system,
  // as rename requires.
  if (auto renamed = rename_replace(*temp, target); !renamed) {
    ::unlink(temp->c_str());
    return fail("replace " + target.string() + ": " + renamed.error());
  }
  (void)sync_folder(target.parent_path());
  return ok();
}

}  // namespace qm
