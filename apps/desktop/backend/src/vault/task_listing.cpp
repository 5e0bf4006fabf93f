#include "vault/task_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "util/utf8.h"
#include "util/utf8_lossy.h"
#include "vault/content_hash.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

struct CloseDir {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

enum class EntryKind { Link, Folder, Other };

bool wanted_name(std::string_view name, ListingMode mode) {
  if (name.size() < 3 || !name.ends_with(".md") || name.starts_with('.')) return false;
  const bool conflict = name.find(".conflict-") != std::string_view::npos;
  return conflict == (mode == ListingMode::ConflictCopies);
}

void add_error(TaskFileList& list, std::string_view path, std::string_view message) {
  list.errors.push_back(file_error_line(path, message));
}

void read_one(int folder_fd, const char* name, const std::string& relative, TaskFileList& list) {
  UniqueFd fd(::openat(folder_fd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return add_error(list, relative, errno_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return add_error(list, relative, errno_text(errno));
  if (!S_ISREG(info.st_mode)) return add_error(list, relative, "not a regular file");
  auto bytes = read_up_to(fd.get(), kTaskFileLimit);
  if (!bytes) return add_error(list, relative, bytes.error());
  if (bytes->size() > kTaskFileLimit) return add_error(list, relative, too_large_message());
  if (!utf8::is_valid(*bytes)) return add_error(list, relative, not_utf8_message());
  if (::fstat(fd.get(), &info) != 0) return add_error(list, relative, errno_text(errno));
  if (info.st_mtim.tv_sec < 0) {
    return add_error(list, relative, "the modification time lies before 1970-01-01 UTC");
  }
  const std::uint64_t mtime_ms = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
                                 static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1000000;
  std::string hash = content_hash(*bytes);
  list.files.push_back({relative, std::move(*bytes), mtime_ms, std::move(hash)});
}

void walk(UniqueFd folder_fd, const std::string& relative, TaskFileList& list, ListingMode mode) {
  std::unique_ptr<DIR, CloseDir> dir(::fdopendir(folder_fd.get()));
  if (!dir) return add_error(list, relative, errno_text(errno));
  (void)folder_fd.release();
  const int dir_fd = ::dirfd(dir.get());
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) add_error(list, relative, errno_text(errno));
      return;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;

    EntryKind kind = EntryKind::Other;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        add_error(list, relative, errno_text(errno));
        continue;
      }
      kind = S_ISLNK(info.st_mode)   ? EntryKind::Link
             : S_ISDIR(info.st_mode) ? EntryKind::Folder
                                     : EntryKind::Other;
    } else {
      kind = entry->d_type == DT_LNK   ? EntryKind::Link
             : entry->d_type == DT_DIR ? EntryKind::Folder
                                       : EntryKind::Other;
    }
    if (kind == EntryKind::Link) continue;

    const std::string child = relative + "/" + std::string(name);
    if (!utf8::is_valid(name)) {
      // Reported, never listed under a shortened path that names another file.
      if (kind == EntryKind::Folder || wanted_name(name, mode)) {
        add_error(list, utf8::to_valid(child), name_not_utf8_message());
      }
      continue;
    }
    if (kind == EntryKind::Folder) {
      UniqueFd child_fd(
          ::openat(dir_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!child_fd) {
        add_error(list, child, errno_text(errno));
        continue;
      }
      walk(std::move(child_fd), child, list, mode);
      continue;
    }
    if (wanted_name(name, mode)) read_one(dir_fd, entry->d_name, child, list);
  }
}

Result<TaskFileList> list_files(const fs::path& root, ListingMode mode) {
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  TaskFileList list;
  for (const char* top : {"Tasks", "Archive"}) {
    auto folder = vault_join(root, top);
    if (!folder) return fail(folder.error());
    struct stat info {};
    if (::stat(folder->c_str(), &info) != 0) continue;
    collect_markdown_files(*folder, top, list, mode);
  }
  std::stable_sort(list.files.begin(), list.files.end(),
                   [](const TaskFile& a, const TaskFile& b) { return a.path < b.path; });
  return list;
}

}  // namespace

void collect_markdown_files(const fs::path& folder, const std::string& relative, TaskFileList& list,
                            ListingMode mode) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return add_error(list, relative, errno_text(errno));
  walk(std::move(fd), relative, list, mode);
}

Result<TaskFileList> read_task_files(const fs::path& root) {
  return list_files(root, ListingMode::TaskFiles);
}

Result<TaskFileList> list_conflict_copies(const fs::path& root) {
  return list_files(root, ListingMode::ConflictCopies);
}

nlohmann::json to_json(const TaskFileList& list) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& file : list.files) {
    files.push_back({{"path", file.path},
                     {"content", file.content},
                     {"mtimeMs", file.mtime_ms},
                     {"contentHash", file.content_hash}});
  }
  return {{"files", std::move(files)}, {"errors", list.errors}};
}

}  // namespace qm
