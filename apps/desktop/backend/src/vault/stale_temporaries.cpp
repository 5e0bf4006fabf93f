/*
 * Deletes temporary files left behind by saves that never finished. For each fixed place under the
 * root, a folder is opened and swept; a file goes only if its name parses as a temporary and its
 * writer is gone or the file is old. Entries are examined and removed relative to the open folder
 * descriptor, so renaming a parent folder meanwhile does not redirect the work.
 */
#include "vault/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>

#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kDay = 24 * 60 * 60;
constexpr int kDepthLimit = 64;

bool ends_with_md(std::string_view name) {
  // A bare ".md" has no file name before the ending and is refused.
  if (name.size() <= 3) return false;
  const std::string_view end = name.substr(name.size() - 3);
  return end[0] == '.' && (end[1] == 'm' || end[1] == 'M') && (end[2] == 'd' || end[2] == 'D');
}

// Decimal digits as to_string writes them: no sign, no leading zero.
template <class T>
std::optional<T> plain_number(std::string_view text) {
  // "0" passes, "07" does not.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool writer_running(pid_t pid) {
  // Signal 0 delivers nothing and only tests for the process. EPERM means it exists but belongs to
  // another user.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Takes ownership of folder_fd: closedir closes it, or the early return does when no listing could
// be made.
void sweep(int folder_fd, bool matrix_folder, bool recurse, int depth, std::time_t now,
           std::size_t& removed) {
  DIR* listing = ::fdopendir(folder_fd);
  if (listing == nullptr) {
    ::close(folder_fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      if (!recurse || depth >= kDepthLimit) continue;
      const int inner =
          ::openat(folder_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) sweep(inner, false, true, depth + 1, now, removed);
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    const auto writer = temporary_writer(name, matrix_folder);
    if (!writer) continue;
    // Process ids are reused, so a running id protects a file only for a day; at exactly 86400
    // seconds it is still kept.
    if (writer_running(*writer) && now - info.st_mtim.tv_sec <= kDay) continue;
    if (::unlinkat(folder_fd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(listing);
}

}  // namespace

// Parses from the end, because the file name may itself hold dots and dashes. "a-b.md.412-7.tmp"
// loses ".tmp", then "7" after the last dash and "412" after the last dot, leaving "a-b.md".
std::optional<pid_t> temporary_writer(std::string_view name, bool matrix_folder) {
  if (!name.ends_with(".tmp")) return std::nullopt;
  name.remove_suffix(4);
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  if (!plain_number<std::uint64_t>(name.substr(dash + 1))) return std::nullopt;
  name = name.substr(0, dash);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto pid = plain_number<pid_t>(name.substr(dot + 1));
  // kill treats zero and negative numbers as process groups, not as one writer.
  if (!pid || *pid <= 0) return std::nullopt;
  const std::string_view file = name.substr(0, dot);
  if (!ends_with_md(file) && !(matrix_folder && file == "matrices.json")) return std::nullopt;
  return pid;
}

std::size_t remove_stale_temporaries(const fs::path& root, std::time_t now) {
  struct Place {
    std::string_view relative;
    bool matrix_folder;
    bool recurse;
  };
  // ".quillmark" is not searched in depth, so its trash folder needs its own entry, where
  // "matrices.json" temporaries do not count.
  static constexpr Place kPlaces[] = {{"Tasks", false, true},
                                      {"Archive", false, true},
                                      {".quillmark", true, false},
                                      {".quillmark/trash", false, false}};
  std::size_t removed = 0;
  for (const Place& place : kPlaces) {
    auto folder = vault_join(root, place.relative);
    if (!folder) continue;
    const int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) sweep(fd, place.matrix_folder, place.recurse, 0, now, removed);
  }
  return removed;
}

}  // namespace qm
