/*
 * Packs a vault's backed-up folders into one zip and puts it in place only when it is complete.
 * The destination is first checked to lie outside the vault; then a temporary file is created, and
 * a recursive walk streams each regular file through the shared ZipWriter. Finishing the zip,
 * syncing, closing and renaming must happen in that order, because the rename is what makes the
 * archive visible under its final name. A failure on the way removes the temporary file.
 */
#include "vault/backup_zip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "util/unicode_text.h"
#include "util/utf8_lossy.h"
#include "vault/file_actions.h"
#include "vault/safe_file.h"
#include "vault/temp_names.h"
#include "vault/vault_path.h"
#include "vault/zip_writer.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Files are streamed in pieces of this size, so memory use does not grow with the file.
constexpr std::size_t kChunk = 256 * 1024;
constexpr const char* kBackedUpFolders[] = {"Tasks", "Archive", ".quillmark"};

fs::path canonical_or_same(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  return error ? path : canonical;
}

// The destination usually does not exist yet, so only its parent is resolved and the file name is
// put back on. This way a parent reached through a link is compared by its real place.
Status outside_the_folder(const fs::path& root, const fs::path& destination) {
  const std::string root_key = [&] {
    std::string key = backup_path_key(canonical_or_same(root));
    while (key.ends_with('/')) key.pop_back();
    return key;
  }();
  fs::path target = destination;
  if (destination.has_parent_path()) {
    std::error_code error;
    fs::path parent = fs::canonical(destination.parent_path(), error);
    if (!error) target = parent / destination.filename();
  }
  const std::string target_key = backup_path_key(target);
  // The added slash keeps siblings apart: "/data/vault2/a.zip" is not inside "/data/vault". A root
  // of "/" has an empty key, so every absolute destination counts as inside it.
  if (target_key == root_key || target_key.starts_with(root_key + "/")) {
    return fail("Choose a backup location outside the vault folder.");
  }
  return ok();
}

// Walks folders depth first and feeds their files to the zip writer, counting as it goes. It holds
// references to the root and the writer, so both must outlive it.
class FolderArchiver {
 public:
  FolderArchiver(const fs::path& root, ZipWriter& zip) : root_(root), zip_(zip) {}

  Status add_folder(const fs::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return fail("read " + folder.string() + ": " + errno_text(errno));
    // Closes the listing on every return path. Each level of recursion keeps its own listing open
    // until its subfolders are done.
    struct Closer {
      DIR* d;
      ~Closer() { ::closedir(d); }
    } closer{listing};
    for (;;) {
      // readdir returns null both at the end and on an error, and only errno tells them apart, so
      // it is cleared before each call.
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) {
        if (errno != 0) return fail("read " + folder.string() + ": " + errno_text(errno));
        return ok();
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      const fs::path path = folder / std::string(name);
      struct stat info {};
      // Without AT_SYMLINK_NOFOLLOW a link would report its target's type and be walked or stored;
      // with it, a link matches neither branch below.
      if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("read " + folder.string() + ": " + errno_text(errno));
      }
      if (S_ISDIR(info.st_mode)) {
        if (auto added = add_folder(path); !added) return added;
      } else if (S_ISREG(info.st_mode)) {
        if (auto added = add_file(path); !added) return added;
      }
      // Links are neither followed nor stored; FIFOs, sockets and devices are no files.
    }
  }

  std::uint32_t count() const { return count_; }

 private:
  Status add_file(const fs::path& path) {
    auto fd = open_regular_for_read(path);
    if (!fd) return fail("read " + path.string() + ": " + fd.error());
    struct stat info {};
    // The size is taken from the open descriptor, so it belongs to the file that is read, and a
    // file at the limit is refused before its entry is begun.
    if (::fstat(fd->get(), &info) == 0 &&
        static_cast<std::uint64_t>(info.st_size) >= kZipClassicLimit) {
      return fail("archive " + path.string() +
                  ": the file is 4 GiB or larger, too large for a zip archive entry");
    }
    auto archive_fail = [&](const std::string& cause) {
      return fail("archive " + path.string() + ": " + cause);
    };
    if (auto begun = zip_.begin_entry(vault_relative_bytes(root_, path)); !begun) {
      return archive_fail(begun.error());
    }
    for (;;) {
      const ssize_t n = ::read(fd->get(), buffer_.data(), buffer_.size());
      // A signal can interrupt read before any data arrives; that is no failure, so the read is
      // tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail("read " + path.string() + ": " + errno_text(errno));
      // An empty file ends here at once but still gets its entry.
      if (n == 0) break;
      if (auto written = zip_.write(std::string_view(buffer_.data(), static_cast<std::size_t>(n)));
          !written) {
        return archive_fail(written.error());
      }
    }
    if (auto ended = zip_.end_entry(); !ended) return archive_fail(ended.error());
    // Counted only after the entry has ended; folders are not counted.
    ++count_;
    return ok();
  }

  const fs::path& root_;
  ZipWriter& zip_;
  std::uint32_t count_ = 0;
  // One buffer serves every file, which works because files are handled one after another.
  std::vector<char> buffer_ = std::vector<char>(kChunk);
};

}  // namespace

// The key is for comparing only, not for opening: "/Data/Vault" and "/data\vault" give the same
// one.
std::string backup_path_key(const fs::path& path) {
  std::string text = utf8::to_valid(path.string());
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return unicode::to_lower(text);
}

Result<std::uint32_t> write_backup_zip(const fs::path& root, const fs::path& destination) {
  if (auto exists = require_existing_root(root); !exists) return fail(exists.error());
  if (!destination.is_absolute()) return fail("Backup path must be absolute.");
  if (auto outside = outside_the_folder(root, destination); !outside) return fail(outside.error());

  auto created = create_exclusive([&](std::size_t) { return temp_sibling(destination); });
  if (!created) {
    return fail("create " + created.error().path.string() + ": " + created.error().cause);
  }
  const fs::path temp = created->path;
  auto give_up = [&](const std::string& text) -> Result<std::uint32_t> {
    // The descriptor is closed before the file is unlinked. After close_checked it is already
    // empty, so reset does nothing then.
    created->fd.reset();
    ::unlink(temp.c_str());
    return fail(text);
  };

  ZipWriter zip(created->fd.get());
  FolderArchiver archiver(root, zip);
  for (const char* name : kBackedUpFolders) {
    auto folder = vault_join(root, name);
    if (!folder) return give_up(folder.error());
    struct stat info {};
    // A missing folder is skipped, so a vault without an archive folder can still be backed up.
    // Unlike the walk inside, stat follows a link at this level.
    if (::stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (auto added = archiver.add_folder(*folder); !added) return give_up(added.error());
  }
  if (auto finished = zip.finish(); !finished) {
    return give_up("finish " + destination.string() + ": " + finished.error());
  }
  if (auto synced = sync_fd(created->fd.get()); !synced) {
    return give_up("flush " + destination.string() + ": " + synced.error());
  }
  // Some write errors are reported only by close, so its result is checked before the rename can
  // replace an earlier archive.
  if (const int error = created->fd.close_checked(); error != 0) {
    return give_up("flush " + destination.string() + ": " + errno_text(error));
  }
  if (auto renamed = rename_replace(temp, destination); !renamed) {
    return give_up("replace " + destination.string() + ": " + renamed.error());
  }
  (void)sync_folder(destination.parent_path());
  return archiver.count();
}

}  // namespace qm
