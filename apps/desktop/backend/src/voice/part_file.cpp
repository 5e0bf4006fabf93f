/*
 * Owns a partly written file from creation until it is renamed into place or deleted. A non-empty
 * path marks a file that still has to be deleted, so a rename and a move both clear it. Callers
 * create, write, then install; dropping the object earlier discards the file.
 */
#include "voice/part_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace qm::voice {

namespace {

std::string cause(int error) {
  return std::strerror(error);
}

}  // namespace

PartFile::PartFile(PartFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
  // A moved-from path may keep its text, and the old object would then delete the file the new one
  // owns.
  other.path_.clear();
}

PartFile& PartFile::operator=(PartFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

PartFile::~PartFile() {
  discard();
}

Result<PartFile> PartFile::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create " + path.string() + ": " + cause(errno));
  PartFile file;
  file.fd_ = fd;
  file.path_ = path;
  return file;
}

Status PartFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(cause(errno));
    if (written == 0) return fail("the disk accepted no more bytes");
    // A write may take only part of the bytes; the loop sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ok();
}

Status PartFile::install(const std::filesystem::path& target) {
  if (fd_ >= 0) {
    // The contents reach the disk before the new name does. On failure the path stays set, so the
    // file is deleted with the object.
    if (::fsync(fd_) != 0) return fail(cause(errno));
    // The descriptor is given up before the close, so discard cannot close it a second time.
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0 && errno != EINTR) return fail(cause(errno));
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    const int error = errno;
    path_.clear();  // kept for the next download to truncate
    return fail(cause(error));
  }
  path_.clear();
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok();
}

void PartFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

}  // namespace qm::voice
