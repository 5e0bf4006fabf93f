#include "vault/task_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "util/json_text.h"
#include "util/spread_work.h"
#include "util/utf8.h"
#include "util/utf8_lossy.h"
#include "vault/content_hash.h"
#include "vault/listing_cache.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"
#include "vault/vault_path.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

struct CloseDir {
  void operator()(DIR* dir) const {
    if (dir != nullptr) ::closedir(dir);
  }
};

enum class EntryKind { Link, Folder, Other };

bool wanted_name(std::string_view name, ListingMode mode) {
  if (name.size() < 3 || !name.ends_with(".md") || name.starts_with('.')) return false;
  const bool conflict = name.find(".conflict-") != std::string_view::npos;
  return conflict == (mode == ListingMode::ConflictCopies);
}

using SharedDir = std::shared_ptr<DIR>;

// What reading one file gave: the file, or its error line; and what the cache may keep.
struct FileRead {
  std::optional<TaskFile> file;
  std::string error;
  std::optional<ListedFile> listed;
};

// A file met by the walk, read later with the others of its batch.
struct FileJob {
  SharedDir folder;
  std::string name;
  std::string relative;
  FileRead read;
};

// One step of the walk in the order met: an error line, or a file to read.
struct Step {
  std::string error;
  std::size_t job = 0;
  bool is_file = false;
};

// One walk: where its files go and, for the task files, what an earlier listing read. Files are
// gathered in batches and read by a few threads; their results join the list in walk order.
struct Walk {
  TaskFileList& list;
  ListingMode mode;
  const ListedFiles* known = nullptr;  // null: read every file
  bool page_holds_known = false;       // the page holds the known files' texts
  ListedFiles* seen = nullptr;
  std::int64_t settled_before_ns = 0;
  bool write_records = false;
  std::vector<Step> steps;
  std::vector<FileJob> jobs;
  std::size_t folders_held = 0;

  void add_error(std::string line) { steps.push_back({std::move(line)}); }
};

// Each pending file keeps its folder open; a batch is read before more than this are held.
constexpr std::size_t kFoldersHeld = 64;

std::int64_t now_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

FileRead failed(const std::string& relative, std::string_view message) {
  FileRead out;
  out.error = file_error_line(relative, message);
  return out;
}

// A file unchanged since an earlier listing is read again without the checks and the hash of
// then; it counts as unchanged only when its stamp stays the same through the read.
std::optional<FileRead> take_known(int folder_fd, const char* name, const std::string& relative,
                                   const ListedFiles* known_files) {
  if (known_files == nullptr) return std::nullopt;
  const auto found = known_files->find(relative);
  if (found == known_files->end() || !found->second.kept) return std::nullopt;
  const ListedFile& known = found->second;
  UniqueFd fd(::openat(folder_fd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return std::nullopt;
  const auto unchanged = [&] {
    struct stat info {};
    return ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
           FileStamp::of(info) == known.stamp;
  };
  if (!unchanged()) return std::nullopt;
  auto bytes = read_up_to(fd.get(), kTaskFileLimit);
  if (!bytes || !unchanged()) return std::nullopt;
  FileRead out;
  out.file = TaskFile{relative, std::move(*bytes), known.mtime_ms, known.content_hash};
  out.listed = known;
  return out;
}

// A known file whose stamp has not changed, listed without reading it.
std::optional<FileRead> take_unchanged(int folder_fd, const char* name, const std::string& relative,
                                       const ListedFiles& known_files) {
  const auto found = known_files.find(relative);
  if (found == known_files.end() || !found->second.kept) return std::nullopt;
  const ListedFile& known = found->second;
  struct stat info {};
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
      FileStamp::of(info) != known.stamp) {
    return std::nullopt;
  }
  FileRead out;
  // Only its path is used: the file is left out of the answer.
  out.file = TaskFile{relative, {}, 0, {}, {}, true};
  out.listed = known;
  return out;
}

FileRead read_one(int folder_fd, const char* name, const std::string& relative, const Walk& walk) {
  if (walk.page_holds_known) {
    if (auto unchanged = take_unchanged(folder_fd, name, relative, *walk.known)) {
      return std::move(*unchanged);
    }
  }
  if (auto known = take_known(folder_fd, name, relative, walk.known)) return std::move(*known);
  UniqueFd fd(::openat(folder_fd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return failed(relative, errno_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failed(relative, errno_text(errno));
  if (!S_ISREG(info.st_mode)) return failed(relative, "not a regular file");
  const FileStamp opened = FileStamp::of(info);
  auto bytes = read_up_to(fd.get(), kTaskFileLimit);
  if (!bytes) return failed(relative, bytes.error());
  if (bytes->size() > kTaskFileLimit) return failed(relative, too_large_message());
  if (!utf8::is_valid(*bytes)) return failed(relative, not_utf8_message());
  if (::fstat(fd.get(), &info) != 0) return failed(relative, errno_text(errno));
  if (info.st_mtim.tv_sec < 0) {
    return failed(relative, "the modification time lies before 1970-01-01 UTC");
  }
  const std::uint64_t mtime_ms = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
                                 static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1000000;
  FileRead out;
  std::string hash = content_hash(*bytes);
  const FileStamp read = FileStamp::of(info);
  // Kept only when nothing changed during the read and the last change has settled.
  if (walk.seen != nullptr && read == opened && read.ctime_ns < walk.settled_before_ns) {
    out.listed = ListedFile{read, hash, mtime_ms};
  }
  out.file = TaskFile{relative, std::move(*bytes), mtime_ms, std::move(hash)};
  return out;
}

// Appends the file's record of the answer (comma first unless it is the first) and releases
// its text.
void append_file_record(JsonBytes& out, TaskFile& file, bool first) {
  if (!file.record.empty()) {
    if (!first) append_json_raw(out, ",");
    out.insert(out.end(), file.record.begin(), file.record.end());
    JsonBytes().swap(file.record);
    return;
  }
  append_json_raw(out, first ? R"({"path":)" : R"(,{"path":)");
  append_json_string(out, file.path);
  append_json_raw(out, R"(,"content":)");
  append_json_string(out, file.content);
  std::string().swap(file.content);
  append_json_raw(out, R"(,"mtimeMs":)");
  append_json_raw(out, std::to_string(file.mtime_ms));
  append_json_raw(out, R"(,"contentHash":)");
  append_json_string(out, file.content_hash);
  append_json_raw(out, "}");
}

// Writes the file's record of the answer into it, releasing its text.
void write_record(TaskFile& file) {
  JsonBytes record;
  record.reserve(file.path.size() + file.content.size() + file.content.size() / 16 +
                 file.content_hash.size() + 80);
  append_file_record(record, file, true);
  file.record = std::move(record);
}

// Reads the gathered files and adds every step to the list in the order met.
void finish_batch(Walk& walk) {
  spread_work(walk.jobs.size(), file_work_threads(), [&](std::size_t index) {
    FileJob& job = walk.jobs[index];
    job.read = read_one(::dirfd(job.folder.get()), job.name.c_str(), job.relative, walk);
    job.folder.reset();
    if (walk.write_records && job.read.file && !job.read.file->unchanged) {
      write_record(*job.read.file);
    }
  });
  for (Step& step : walk.steps) {
    if (!step.is_file) {
      walk.list.errors.push_back(std::move(step.error));
      continue;
    }
    FileRead& read = walk.jobs[step.job].read;
    if (!read.file) {
      walk.list.errors.push_back(std::move(read.error));
      continue;
    }
    if (walk.seen != nullptr) {
      walk.seen->emplace(read.file->path, read.listed ? *read.listed : ListedFile{.kept = false});
    }
    if (!read.file->unchanged) walk.list.files.push_back(std::move(*read.file));
  }
  walk.steps.clear();
  walk.jobs.clear();
  walk.folders_held = 0;
}

void walk(UniqueFd folder_fd, const std::string& relative, Walk& state) {
  if (state.folders_held >= kFoldersHeld) finish_batch(state);
  const ListingMode mode = state.mode;
  SharedDir dir(::fdopendir(folder_fd.get()), CloseDir());
  if (!dir) return state.add_error(file_error_line(relative, errno_text(errno)));
  (void)folder_fd.release();
  ++state.folders_held;
  const int dir_fd = ::dirfd(dir.get());
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) state.add_error(file_error_line(relative, errno_text(errno)));
      return;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;

    EntryKind kind = EntryKind::Other;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        state.add_error(file_error_line(relative, errno_text(errno)));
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

    std::string child = relative + "/" + std::string(name);
    if (!utf8::is_valid(name)) {
      // Reported, never listed under a shortened path that names another file.
      if (kind == EntryKind::Folder || wanted_name(name, mode)) {
        state.add_error(file_error_line(utf8::to_valid(child), name_not_utf8_message()));
      }
      continue;
    }
    if (kind == EntryKind::Folder) {
      UniqueFd child_fd(
          ::openat(dir_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!child_fd) {
        state.add_error(file_error_line(child, errno_text(errno)));
        continue;
      }
      walk(std::move(child_fd), child, state);
      continue;
    }
    if (wanted_name(name, mode)) {
      state.steps.push_back({{}, state.jobs.size(), true});
      state.jobs.push_back({dir, std::string(name), std::move(child), {}});
    }
  }
}

void walk_folder(const fs::path& folder, const std::string& relative, Walk& state) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    state.add_error(file_error_line(relative, errno_text(errno)));
  } else {
    walk(std::move(fd), relative, state);
  }
  finish_batch(state);
}

// From this many files on a listing gives the pages it freed back.
constexpr std::size_t kManyFiles = 1000;

// The listing id a page names, when it is one.
std::optional<std::uint64_t> listing_id(std::optional<std::string_view> text) {
  if (!text || text->empty() || text->size() > 20) return std::nullopt;
  std::uint64_t id = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (id > (UINT64_MAX - (c - '0')) / 10) return std::nullopt;
    id = id * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return id;
}

// The paths of the earlier listing that this one did not list, in path order.
std::vector<std::string> removed_paths(const ListedFiles& before, const ListedFiles& now) {
  std::vector<std::string> removed;
  for (const auto& [path, file] : before) {
    if (!now.contains(path)) removed.push_back(path);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

Result<TaskFileList> list_files(const fs::path& root, ListingMode mode, bool write_records,
                                std::optional<std::string_view> since = {}) {
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  TaskFileList list;
  Walk state{list, mode};
  state.write_records = write_records;
  // Task files are listed on every outside change and after saves; only the files that
  // changed since the last listing of this folder are read again.
  std::shared_ptr<const ListedFiles> known;
  ListedFiles seen;
  if (mode == ListingMode::TaskFiles) {
    KnownListing last = task_listing_cache().known_listing(root);
    known = std::move(last.files);
    state.known = known.get();
    state.page_holds_known = last.id != 0 && listing_id(since) == last.id;
    state.seen = &seen;
    state.settled_before_ns = now_ns() - task_listing_cache().settle_margin_ns();
  }
  const std::vector<const char*> tops = mode == ListingMode::OpenTasks
                                            ? std::vector<const char*>{"Tasks/active"}
                                            : std::vector<const char*>{"Tasks", "Archive"};
  for (const char* top : tops) {
    auto folder = vault_join(root, top);
    if (!folder) return fail(folder.error());
    struct stat info {};
    if (::stat(folder->c_str(), &info) != 0) continue;
    walk_folder(*folder, top, state);
  }
  if (mode == ListingMode::TaskFiles) {
    if (state.page_holds_known)
      list.changes = ListingChanges{removed_paths(*known, seen), seen.size()};
    known.reset();
    const bool many = seen.size() >= kManyFiles;
    list.listing = task_listing_cache().remember(root, std::move(seen));
    // The records of the listing before, freed now, are thousands of small blocks spread over
    // the readers' malloc arenas; glibc keeps their pages unless asked to give them back.
    if (many) ::malloc_trim(0);
  }
  std::stable_sort(list.files.begin(), list.files.end(),
                   [](const TaskFile& a, const TaskFile& b) { return a.path < b.path; });
  return list;
}

}  // namespace

void collect_markdown_files(const fs::path& folder, const std::string& relative, TaskFileList& list,
                            ListingMode mode) {
  Walk state{list, mode};
  walk_folder(folder, relative, state);
}

Result<TaskFileList> read_task_files(const fs::path& root) {
  return list_files(root, ListingMode::TaskFiles, false);
}

Result<TaskFileList> list_conflict_copies(const fs::path& root) {
  return list_files(root, ListingMode::ConflictCopies, false);
}

namespace {

// A command's listing as its answer, each file's record written by the thread that read it.
Result<nlohmann::ordered_json> answer_of(const fs::path& root, ListingMode mode,
                                         std::optional<std::string_view> since = {}) {
  auto list = list_files(root, mode, true, since);
  if (!list) return fail(list.error());
  return listing_answer(std::move(*list));
}

}  // namespace

Result<nlohmann::ordered_json> task_files_answer(const fs::path& root,
                                                 std::optional<std::string_view> since) {
  return answer_of(root, ListingMode::TaskFiles, since);
}

Result<nlohmann::ordered_json> open_task_files_answer(const fs::path& root) {
  return answer_of(root, ListingMode::OpenTasks);
}

Result<nlohmann::ordered_json> conflict_copies_answer(const fs::path& root) {
  return answer_of(root, ListingMode::ConflictCopies);
}

nlohmann::ordered_json listing_answer(TaskFileList&& list) {
  // The commands' listings come with each file's record written by the thread that read it;
  // a file without one is written here.
  std::vector<TaskFile>& files = list.files;
  const std::string errors = json_text(nlohmann::ordered_json(std::move(list.errors)));
  std::size_t size = 32 + errors.size();
  for (const auto& file : files) {
    size +=
        file.record.empty() ? file.path.size() + file.content.size() + 100 : file.record.size() + 1;
  }
  JsonBytes out;
  out.reserve(size);
  append_json_raw(out, R"({"files":[)");
  bool first = true;
  for (auto& file : files) {
    append_file_record(out, file, first);
    first = false;
  }
  files.clear();
  append_json_raw(out, R"(],"errors":)");
  append_json_raw(out, errors);
  if (list.listing != 0) {
    append_json_raw(out, R"(,"listing":)");
    append_json_string(out, std::to_string(list.listing));
  }
  if (list.changes) {
    append_json_raw(out, R"(,"removed":)");
    append_json_raw(out, json_text(nlohmann::ordered_json(std::move(list.changes->removed))));
    append_json_raw(out, R"(,"count":)");
    append_json_raw(out, std::to_string(list.changes->count));
  }
  append_json_raw(out, "}");
  return prewritten_json(std::move(out));
}

}  // namespace qm
