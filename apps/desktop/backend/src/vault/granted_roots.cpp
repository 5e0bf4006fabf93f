/*
 * Decides which folders the page may use as a vault root: the default roots plus a list of granted
 * ones that is saved to disk. load replaces the list, adopt and grant_chosen extend and save it,
 * and resolve turns a path text into one of these folders or an error. The public members take the
 * mutex and the _locked helpers rely on it being held. As the mutex is not recursive, a helper
 * must not call a public member.
 */
#include "vault/granted_roots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vault/default_roots.h"
#include "vault/root_keys.h"
#include "vault/roots_file.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

bool is_absolute_text(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

// Follows links, so a link to a folder qualifies as a folder.
bool is_folder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

constexpr std::size_t kRootsFileLimit = 16 * 1024 * 1024;

// The file's bytes; a FIFO or device at the name is not waited on.
std::optional<std::string> read_whole(const fs::path& path) {
  auto fd = open_regular_for_read(path);
  if (!fd) return std::nullopt;
  auto bytes = read_up_to(fd->get(), kRootsFileLimit);
  // Too long a file is refused whole; a cut-off list is never parsed.
  if (!bytes || bytes->size() > kRootsFileLimit) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

void GrantedRoots::load(const fs::path& roots_file) {
  std::vector<fs::path> loaded;
  // Adoption closes only when the file was both read and parsed, so a missing or damaged file
  // leaves it open. The reading is done before the lock is taken.
  bool adoption = true;
  if (const auto text = read_whole(roots_file)) {
    if (auto parsed = parse_stored_roots(*text)) {
      loaded = std::move(*parsed);
      adoption = false;
    }
  }
  std::lock_guard lock(mutex_);
  roots_ = std::move(loaded);
  roots_file_ = roots_file;
  adoption_open_ = adoption;
}

Result<fs::path> GrantedRoots::resolve(std::string_view root_path) {
  std::lock_guard lock(mutex_);
  if (!is_absolute_text(root_path)) return fail(vault_path_not_absolute_text());
  if (!is_plain_root_text(root_path)) return fail(root_not_plain_text(root_path));

  // Default roots come first, so when a default and a granted folder share a key, the default's
  // spelling is answered.
  std::vector<fs::path> candidates = default_vault_roots();
  candidates.insert(candidates.end(), roots_.begin(), roots_.end());
  const std::string key = root_key(root_path);
  for (const auto& candidate : candidates) {
    if (root_key(candidate.native()) == key) return candidate;
  }
  // Fallback: the same folder reached through another spelling or a link.
  const std::string canonical = canonical_root_key(fs::path(std::string(root_path)));
  for (const auto& candidate : candidates) {
    if (canonical_root_key(candidate) == canonical) return candidate;
  }
  return fail(root_not_granted_text(root_path));
}

Result<std::vector<std::string>> GrantedRoots::adopt(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> granted;
  // Closed adoption is no error: the caller gets an empty list and nothing is saved.
  if (!adoption_open_) return granted;
  for (const auto& path : paths) {
    // System calls stop at a NUL byte, so the folder checked below would not be the one the whole
    // text names.
    if (!is_absolute_text(path) || path.find('\0') != std::string::npos) continue;
    // A folder qualifies by its subfolder: /home/me/Notes is granted only if /home/me/Notes/Tasks
    // is a folder.
    if (!is_folder(fs::path(path) / "Tasks")) continue;
    remember_locked(fs::path(path));
    granted.push_back(path);
  }
  // Closes even when no path qualified, and before saving, so a failed save does not open it
  // again.
  adoption_open_ = false;
  if (auto saved = save_locked(); !saved) return fail(saved.error());
  return granted;
}

// The grant holds in memory even when the save fails; the error then tells only that it was not
// stored.
Status GrantedRoots::grant_chosen(const fs::path& folder) {
  std::lock_guard lock(mutex_);
  remember_locked(folder);
  adoption_open_ = false;
  return save_locked();
}

std::vector<fs::path> GrantedRoots::roots() const {
  std::lock_guard lock(mutex_);
  return roots_;
}

bool GrantedRoots::adoption_open() const {
  std::lock_guard lock(mutex_);
  return adoption_open_;
}

// The list runs from oldest to newest grant. Granting a folder again, under whatever spelling
// shares its canonical key, moves it to the end, and a 33rd different folder pushes out the first.
void GrantedRoots::remember_locked(const fs::path& folder) {
  const std::string key = canonical_root_key(folder);
  std::erase_if(roots_, [&](const fs::path& root) { return canonical_root_key(root) == key; });
  roots_.push_back(folder);
  while (roots_.size() > kMaxRoots) roots_.erase(roots_.begin());
}

Status GrantedRoots::save_locked() {
  // Before load has named a file there is nowhere to save, which counts as success.
  if (!roots_file_) return ok();
  std::string text;
  // The text is built before the disk is touched, so an exception here leaves the stored list as
  // it was.
  try {
    text = stored_roots_text(roots_);
  } catch (const std::exception& error) {
    return fail(std::string("save the chosen task folders: ") + error.what());
  }
  const fs::path folder = roots_file_->parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());

  fs::path temp = *roots_file_;
  // vault-roots.json gives vault-roots.json.tmp in the same folder, so the rename below stays
  // within one folder and replaces the list in one step.
  temp.replace_extension("json.tmp");
  {
    // O_NOFOLLOW makes a link at the temporary name an error instead of writing through it;
    // O_TRUNC clears what an interrupted save left.
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return fail("write " + temp.string() + ": " + errno_text(errno));
    Status written = write_all(fd.get(), text);
    // Flushed before the rename, so the final name does not come to stand for text that is not yet
    // on disk.
    if (written) written = sync_fd(fd.get());
    if (written) {
      if (const int closed = fd.close_checked(); closed != 0) written = fail(errno_text(closed));
    }
    if (!written) {
      fd.reset();
      ::unlink(temp.c_str());
      return fail("write " + temp.string() + ": " + written.error());
    }
  }
  if (::rename(temp.c_str(), roots_file_->c_str()) != 0) {
    // Saved first, because unlink may overwrite errno.
    const int cause = errno;
    ::unlink(temp.c_str());
    return fail("save " + roots_file_->string() + ": " + errno_text(cause));
  }
  (void)sync_folder(folder);
  return ok();
}

GrantedRoots& granted_roots() {
  static GrantedRoots roots;
  return roots;
}

void load_vault_roots(const fs::path& roots_file) {
  granted_roots().load(roots_file);
}

Result<fs::path> resolve_vault_root(std::string_view root_path) {
  return granted_roots().resolve(root_path);
}

}  // namespace qm
