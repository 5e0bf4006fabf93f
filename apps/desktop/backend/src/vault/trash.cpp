/*
 * Moves task files into the vault's trash folder, lists what lies there and deletes single entries
 * for good. A deletion checks the path, makes sure the trash folder exists and then tries numbered
 * names until a rename that refuses to overwrite succeeds. Where such a rename cannot be done, the
 * same numbering carries on for a copy that is linked into place before the task file is taken
 * away. Nothing is remembered between calls, and a file that is already gone counts as success.
 */
#include "vault/trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/quoted_input.h"
#include "util/utf8.h"
#include "util/utf8_lossy.h"
#include "vault/content_hash.h"
#include "vault/file_swap.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"
#include "vault/temp_names.h"
#include "vault/trash_names.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// ENOTDIR counts too: when a parent of the path is not a folder, the file cannot exist either.
bool is_missing(int error) {
  return error == ENOENT || error == ENOTDIR;
}

std::string not_in_trash_text(std::string_view name) {
  return quoted_input(name) + " is not a file in the trash.";
}

// Accepts a bare visible name such as "a.md" and turns down ".md" and "x/a.md"; remove_trash_file
// appends the name after vault_join, so this is the only check the name gets.
bool is_plain_trash_name(std::string_view name) {
  return name.size() >= 3 && !name.starts_with('.') && name.ends_with(".md") &&
         name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// 0, or the error of moving the file to the trash name in one step.
int rename_into_trash(const fs::path& source, const fs::path& candidate, const FileSteps& steps) {
  // Acting as if the trash were on another file system sends trash_task_file down the copying
  // path.
  if (steps.trash_elsewhere) return EXDEV;
  // RENAME_NOREPLACE makes a taken name fail with EEXIST instead of overwriting an earlier
  // deletion.
  return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0
             ? 0
             : errno;
}

// Where renaming cannot move the file (another file system): a flushed copy under a
// temporary name, then linked to a free name, so no partial trash file can appear. The task
// file is then moved aside and deleted only when it still holds what was copied; an edit
// made meanwhile stays beside it as a conflict copy.
Status copy_into_trash(const fs::path& source, const fs::path& trash, std::string_view stem,
                       std::int64_t seconds, std::uint64_t first_attempt, const FileSteps& steps) {
  const fs::path first = trash / trash_file_name(stem, seconds, first_attempt);
  auto copied = copy_to_new_file(source, [&](std::size_t) { return temp_sibling(first); });
  if (!copied) {
    if (copied.error().path != source) ::unlink(copied.error().path.c_str());
    return fail("copy " + source.string() + " to " + first.string() + ": " + copied.error().cause);
  }
  const fs::path temp = *copied;
  // Hashing the copy, not the source, ties the later comparison to the bytes that really went into
  // the trash.
  auto copied_hash = content_hash_of_file(temp);
  for (std::uint64_t attempt = first_attempt;; ++attempt) {
    const fs::path candidate = trash / trash_file_name(stem, seconds, attempt);
    // Unlike a plain rename, link fails with EEXIST on a taken name, so an existing trash file is
    // not replaced.
    if (::link(temp.c_str(), candidate.c_str()) == 0) break;
    const int error = errno;
    if (error == EEXIST) continue;
    ::unlink(temp.c_str());
    return fail("copy " + source.string() + " to " + candidate.string() + ": " + errno_text(error));
  }
  ::unlink(temp.c_str());
  (void)sync_folder(trash);
  // From here on the trash holds a full copy and no error path removes it, so a failure below can
  // leave the task in both places.
  steps.reach(FileStep::TrashCopied);
  auto aside = move_aside(source);
  if (!aside) return fail("remove " + source.string() + ": " + aside.error());
  if (!*aside) return ok();
  std::optional<std::string> expected;
  if (copied_hash) expected = *copied_hash;
  if (auto kept = settle_aside(**aside, source, expected); !kept) {
    return fail("preserve external task change from " + source.string() + " to " +
                kept.error().path.string() + ": " + kept.error().cause);
  }
  return ok();
}

}  // namespace

Result<fs::path> ensure_trash_folder(const fs::path& root) {
  auto trash = vault_join(root, kTrashFolder);
  if (!trash) return fail(trash.error());
  std::error_code error;
  fs::create_directories(*trash, error);
  if (error) return fail("create " + trash->string() + ": " + error.message());
  return *trash;
}

Status trash_task_file(const fs::path& root, std::string_view relative, const FileSteps& steps) {
  if (!is_task_file_path(relative)) return fail(not_task_file_text(relative));
  auto source = vault_join(root, relative);
  if (!source) return fail(source.error());
  struct stat info {};
  // stat follows links and reports a dangling one as missing; the lstat below looks at the entry
  // itself, so a link to a regular file is refused.
  if (::stat(source->c_str(), &info) != 0) {
    if (is_missing(errno)) return ok();
    return fail("read " + source->string() + ": " + errno_text(errno));
  }
  if (::lstat(source->c_str(), &info) != 0) {
    if (is_missing(errno)) return ok();
    return fail("read " + source->string() + ": " + errno_text(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(not_task_file_text(relative));

  auto trash = ensure_trash_folder(root);
  if (!trash) return fail(trash.error());
  const std::string stem = trash_stem(*source);
  const std::int64_t seconds = trash_seconds_now();
  // Stem and seconds stay fixed while the attempt grows: if "Plan--deleted-1700000000.md" is
  // taken, the next try is "Plan--deleted-1700000000-2.md".
  for (std::uint64_t attempt = 1;; ++attempt) {
    const fs::path candidate = *trash / trash_file_name(stem, seconds, attempt);
    const int error = rename_into_trash(*source, candidate, steps);
    if (error == 0) {
      (void)sync_folder(*trash);
      (void)sync_folder(source->parent_path());
      return ok();
    }
    if (error == EEXIST) continue;
    // ENOENT can also mean that the trash folder vanished, so success is reported only when the
    // source itself is gone.
    if (is_missing(error) && ::lstat(source->c_str(), &info) != 0) return ok();
    // EINVAL and ENOSYS come from file systems or kernels without RENAME_NOREPLACE.
    if (error == EXDEV || error == EINVAL || error == ENOSYS) {
      return copy_into_trash(*source, *trash, stem, seconds, attempt, steps);
    }
    return fail("move " + source->string() + " to " + candidate.string() + ": " +
                errno_text(error));
  }
}

Result<std::vector<TrashEntry>> list_trash(const fs::path& root) {
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  auto trash = vault_join(root, kTrashFolder);
  if (!trash) return fail(trash.error());
  std::vector<TrashEntry> entries;
  DIR* listing = ::opendir(trash->c_str());
  if (listing == nullptr) {
    if (errno == ENOENT) return entries;
    return fail("read " + trash->string() + ": " + errno_text(errno));
  }
  const int folder_fd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string raw = entry->d_name;
    const std::string name = utf8::to_valid(raw);
    if (name.size() < 3 || !name.ends_with(".md")) continue;
    struct stat info {};
    // The raw name is needed to reach the file, since the repaired UTF-8 one may differ from the
    // name on disk.
    if (::fstatat(folder_fd, raw.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Regular files only: no folders, links, FIFOs, sockets or devices.
    if (!S_ISREG(info.st_mode)) continue;
    if (static_cast<std::uintmax_t>(info.st_size) > kTrashFileLimit) continue;
    auto fd = open_regular_for_read(*trash / raw);
    if (!fd) continue;
    auto content = read_up_to(fd->get(), kTrashFileLimit);
    // The size is tested again because the file may have grown since fstatat.
    if (!content || content->size() > kTrashFileLimit || !utf8::is_valid(*content)) continue;
    entries.push_back({name, std::move(*content)});
  }
  ::closedir(listing);
  return entries;
}

Status remove_trash_file(const fs::path& root, std::string_view name) {
  if (!is_plain_trash_name(name)) return fail(not_in_trash_text(name));
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  auto trash = vault_join(root, kTrashFolder);
  if (!trash) return fail(trash.error());
  const fs::path path = *trash / std::string(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (is_missing(errno)) return ok();
    return fail("read " + path.string() + ": " + errno_text(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(not_in_trash_text(name));
  // Another process may delete the file between lstat and unlink; that still counts as done.
  if (::unlink(path.c_str()) != 0 && !is_missing(errno)) {
    return fail("remove " + path.string() + ": " + errno_text(errno));
  }
  return ok();
}

}  // namespace qm
