#include "updater/install_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "updater/release_fetch.h"
#include "updater/signed_file.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

std::string cause() {
  return std::strerror(errno);
}

// A mkdtemp/mkstemp pattern for a hidden sibling of `target`.
std::string sibling_pattern(const fs::path& target, std::string_view purpose) {
  std::string name = ".";
  name += target.filename().string();
  name += purpose;
  name += "-XXXXXX";
  return (target.parent_path() / name).string();
}

// A 0700 folder of ours beside the target (same file system, so the rename is atomic),
// removed with what is left in it.
class PrivateFolder {
 public:
  static Result<PrivateFolder> create(const fs::path& target) {
    std::string pattern = sibling_pattern(target, ".update");
    if (::mkdtemp(pattern.data()) == nullptr) {
      return fail("prepare the update: create a folder beside " + target.string() + ": " + cause());
    }
    return PrivateFolder(pattern);
  }
  PrivateFolder(PrivateFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit PrivateFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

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

// Puts the previous program back from its still-open file, through a sibling and a rename.
Status restore_previous(int previous, const fs::path& target, mode_t mode) {
  std::string sibling = sibling_pattern(target, ".restore");
  UniqueFd out(::mkostemp(sibling.data(), O_CLOEXEC));
  if (out.get() < 0) return fail(cause());
  char buffer[1 << 16];
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(previous, buffer, sizeof buffer, offset);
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
      ::rename(sibling.c_str(), target.c_str()) != 0) {
    const auto text = cause();
    ::unlink(sibling.c_str());
    return fail(text);
  }
  return ok();
}

}  // namespace

Status install_update(const FoundUpdate& update, const MinisignPublicKey& key,
                      const InstallTarget& target, const InstallSteps& steps) {
  auto signature = parse_signature(update.download.signature);
  if (!signature) return fail(signature.error());
  struct stat current {};
  if (::stat(target.path.c_str(), &current) != 0) {
    return fail("prepare the update: read " + target.path.string() + ": " + cause());
  }
  const mode_t mode = (current.st_mode & 0777) | S_IRWXU;

  if (steps.log) steps.log("Installing update " + update.version);
  UniqueFd previous;
  {
    auto folder = PrivateFolder::create(target.path);
    if (!folder) return fail(folder.error());
    const fs::path download = folder->path() / target.path.filename();
    UniqueFd file(
        ::open(download.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0) {
      return fail("prepare the update: create " + download.string() + ": " + cause());
    }
    if (auto got = download_into(update.download.url, file.get(), steps.max_bytes); !got) {
      return fail(got.error());
    }

    // The bytes checked are the bytes renamed into place: the file stays in our 0700 folder.
    if (auto verified = verify_file(key, *signature, file.get()); !verified) {
      return fail(verified.error());
    }
    if (auto version = check_signed_version(signature->trusted_comment, update.version); !version) {
      return fail(version.error());
    }
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0) {
      return fail("install the update: prepare " + download.string() + ": " + cause());
    }

    // Kept open so the previous version can be put back if the new one cannot start.
    previous = UniqueFd(::open(target.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (previous.get() < 0) {
      return fail("install the update: keep the current version: " + cause());
    }
    if (::rename(download.c_str(), target.path.c_str()) != 0) {
      return fail("install the update: replace " + target.path.string() + ": " + cause());
    }
    UniqueFd parent(::open(target.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() >= 0) ::fsync(parent.get());
  }  // the private folder is gone before the new version starts

  auto started = steps.relaunch ? steps.relaunch(target.path) : Status();
  if (started) return ok();
  if (auto restored = restore_previous(previous.get(), target.path, current.st_mode & 07777);
      !restored) {
    return fail(started.error() + "; put the previous version back: " + restored.error());
  }
  return fail(started.error());
}

}  // namespace qm::updater
