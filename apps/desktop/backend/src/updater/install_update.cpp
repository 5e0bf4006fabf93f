#include "updater/install_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "base/file_io.h"
#include "updater/kept_program.h"
#include "updater/release_fetch.h"
#include "updater/signed_file.h"
#include "updater/update_files.h"
#include "updater/update_folder.h"
#include "util/unique_fd.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

// Held by the install at work: a second one could take the new program for the kept copy
// and remove the only old one.
std::atomic<bool> install_running = false;

struct InstallClaim {
  InstallClaim() : held(!install_running.exchange(true)) {}
  ~InstallClaim() {
    if (held) install_running = false;
  }
  InstallClaim(const InstallClaim&) = delete;
  InstallClaim& operator=(const InstallClaim&) = delete;
  const bool held;
};

// What the signature can tell before a byte of the release is fetched: its key and the
// version it was signed for.
Status check_before_download(const MinisignPublicKey& key, const MinisignSignature& signature,
                             std::string_view announced) {
  if (auto comment = verify_trusted_comment(key, signature); !comment) return comment;
  return check_signed_version(signature.trusted_comment, announced);
}

}  // namespace

Status install_update(const FoundUpdate& update, const MinisignPublicKey& key,
                      const InstallTarget& target, const InstallSteps& steps) {
  const InstallClaim claim;
  if (!claim.held) return fail(kInstallUnderWay);
  auto signature = parse_signature(update.download.signature);
  if (!signature) return fail(signature.error());
  if (auto checked = check_before_download(key, *signature, update.version); !checked) {
    return checked;
  }
  struct stat current {};
  if (::stat(target.path.c_str(), &current) != 0) {
    return fail("prepare the update: read " + target.path.string() + ": " + errno_text(errno));
  }
  const mode_t mode = (current.st_mode & 0777) | S_IRWXU;

  if (steps.log) steps.log("Installing update " + update.version);
  remove_stale_update_folders(target.path);
  UniqueFd previous;
  {
    auto folder = UpdateFolder::create(target.path);
    if (!folder) return fail(folder.error());
    const fs::path download = folder->path() / target.path.filename();
    UniqueFd file(
        ::open(download.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0) {
      return fail("prepare the update: create " + download.string() + ": " + errno_text(errno));
    }
    if (auto got = download_into(update.download.url, file.get(), steps.max_bytes); !got) {
      return fail(got.error());
    }

    // The bytes checked are the bytes renamed into place: the file stays in our 0700 folder.
    if (auto verified = verify_file(key, *signature, file.get()); !verified) {
      return fail(verified.error());
    }
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0) {
      return fail("install the update: prepare " + download.string() + ": " + errno_text(errno));
    }

    // Kept beside the target until the new version has come up.
    previous = UniqueFd(::open(target.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (previous.get() < 0) {
      return fail("install the update: keep the current version: " + errno_text(errno));
    }
    if (auto kept = keep_previous_program(target.path, previous.get(), current.st_mode & 07777);
        !kept) {
      return kept;
    }
    if (::rename(download.c_str(), target.path.c_str()) != 0) {
      const auto text = errno_text(errno);
      ::unlink(update_files_of(target.path).kept.c_str());
      return fail("install the update: replace " + target.path.string() + ": " + text);
    }
    (void)sync_folder(target.path.parent_path());
  }  // the private folder is gone before the new version starts

  auto started = steps.relaunch ? steps.relaunch({target.path, update.version}) : Status();
  if (started) return ok();
  if (auto restored = put_previous_back(target.path); !restored) {
    return fail(started.error() + "; put the previous version back: " + restored.error());
  }
  return fail(started.error());
}

}  // namespace qm::updater
