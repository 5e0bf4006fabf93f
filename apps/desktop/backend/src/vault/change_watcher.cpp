/*
 * Turns inotify events into debounced batches of paths. `start` opens the descriptors and sets the
 * first watches on the caller's thread; then the constructor launches a thread that loops in
 * `run`, stamping changed paths into `pending` and handing over those whose quiet time has passed.
 * `State` has no lock: after the launch only that thread uses it, apart from the destructor's
 * write to the `stop` eventfd. The callback runs on the same thread, so it must not destroy the
 * watcher, which would make the thread join itself.
 */
#include "vault/change_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_EXCL_UNLINK;

// Sole owner of a descriptor, with -1 for none. Move assignment swaps, so the old descriptor is
// closed when the moved-from object dies.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int value) : fd(value) {}
  Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The '/' test keeps siblings apart: "/v/Tasks2" starts with "/v/Tasks" but is not under it.
bool is_under(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

}  // namespace

struct ChangeWatcher::State {
  fs::path root;
  Callback on_batch;
  std::chrono::milliseconds quiet;
  Fd inotify;
  Fd stop;
  std::unordered_map<int, std::string> folders;  // watch descriptor -> folder path
  std::unordered_map<std::string, Clock::time_point> pending;
  std::optional<Clock::time_point> overflow_at;

  // Adds one watch; answers the errno of a failure.
  int watch(const std::string& folder, bool is_root) {
    // Only the root may be a link. Below it IN_DONT_FOLLOW and IN_ONLYDIR make the call fail if a
    // folder has been swapped for a link or a file since it was listed.
    const std::uint32_t mask =
        kEvents | IN_ONLYDIR | (is_root ? 0u : std::uint32_t{IN_DONT_FOLLOW});
    const int wd = ::inotify_add_watch(inotify.fd, folder.c_str(), mask);
    if (wd < 0) return errno;
    // inotify answers the same descriptor for a folder already watched, so watching again just
    // refreshes its path; rescans rely on this.
    folders[wd] = folder;
    return 0;
  }

  // Watches `top` and every folder below it; with `record`, every entry met counts as
  // changed (it may have appeared before its folder was watched). A failure that means
  // the watch limit is reached is answered; vanished or unreadable folders are passed over.
  int watch_tree(const std::string& top, bool record, bool is_root) {
    std::vector<std::string> stack{top};
    while (!stack.empty()) {
      const std::string folder = std::move(stack.back());
      stack.pop_back();
      // The watch is set before the folder is listed, so an entry created in between shows up as
      // an event, in the listing or in both. The other order could miss it.
      if (const int error = watch(folder, is_root && folder == top); error != 0) {
        if (error == ENOSPC || error == ENOMEM || (is_root && folder == top)) return error;
        continue;
      }
      DIR* listing = ::opendir(folder.c_str());
      if (listing == nullptr) continue;
      while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + std::string(name);
        bool is_folder = entry->d_type == DT_DIR;
        // Some file systems do not report entry types. `lstat` then decides, so that a link to a
        // folder is not descended into.
        if (entry->d_type == DT_UNKNOWN) {
          struct stat info {};
          is_folder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (is_folder) stack.push_back(path);
        if (record) pending[path] = Clock::now();
      }
      ::closedir(listing);
    }
    return 0;
  }

  // A watch follows the folder itself, not its name, so after a move it would go on reporting
  // under the old path. Erasing the entry here also means the IN_IGNORED that follows each removal
  // finds nothing to do.
  void forget_tree(const std::string& top) {
    for (auto it = folders.begin(); it != folders.end();) {
      if (is_under(it->second, top)) {
        ::inotify_rm_watch(inotify.fd, it->first);
        it = folders.erase(it);
      } else {
        ++it;
      }
    }
  }

  void handle(const inotify_event& event) {
    const auto now = Clock::now();
    if (event.mask & IN_Q_OVERFLOW) {
      overflow_at = now;
      // `record` is false because the overflow mark already says that anything may have changed.
      watch_tree(root.string(), false, true);  // pick up folders whose events were lost
      return;
    }
    const auto folder = folders.find(event.wd);
    if (event.mask & IN_IGNORED) {
      if (folder != folders.end()) folders.erase(folder);
      return;
    }
    // Events queued before `forget_tree` ran can still arrive with a descriptor that is no longer
    // mapped.
    if (folder == folders.end()) return;
    std::string path = folder->second;
    // An event about the watched folder itself carries no name, and the folder's own path is
    // recorded.
    if (event.len > 0 && event.name[0] != '\0') {
      path += '/';
      path += event.name;
    }
    if (event.mask & IN_ISDIR) {
      // A rename inside the tree arrives as IN_MOVED_FROM, then IN_MOVED_TO: the old paths are
      // dropped first, then the folder is watched and scanned under its new name.
      if (event.mask & IN_MOVED_FROM) forget_tree(path);
      if (event.mask & (IN_CREATE | IN_MOVED_TO)) watch_tree(path, true, false);
    }
    // A new event restarts the path's quiet time. With 500 ms of quiet, writes at 0, 300 and 600
    // ms give one delivery at about 1100 ms.
    pending[path] = now;
  }

  void read_events() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(inotify.fd, buffer, sizeof buffer);
      if (n <= 0) return;  // EAGAIN: drained; errors are dropped
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        handle(*event);
        // `len` includes the padding after the name, so this step lands on the next event's
        // aligned header.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  // Milliseconds until the next path is due, or -1 when nothing is pending.
  int next_timeout() const {
    std::optional<Clock::time_point> earliest = overflow_at;
    for (const auto& [path, seen] : pending) {
      if (!earliest || seen < *earliest) earliest = seen;
    }
    if (!earliest) return -1;
    // Rounded up because a remainder of 0.4 ms cut to 0 would make `poll` return at once, again
    // and again, until the path is due.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*earliest + quiet - Clock::now());
    return wait.count() < 0 ? 0 : static_cast<int>(wait.count());
  }

  void deliver_due() {
    const auto now = Clock::now();
    ChangeBatch batch;
    if (overflow_at && *overflow_at + quiet <= now) {
      batch.overflowed = true;
      overflow_at.reset();
    }
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->second + quiet <= now) {
        batch.paths.emplace_back(it->first);
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    if (batch.overflowed || !batch.paths.empty()) on_batch(batch);
  }

  void run() {
    pollfd polls[2] = {{inotify.fd, POLLIN, 0}, {stop.fd, POLLIN, 0}};
    for (;;) {
      const int ready = ::poll(polls, 2, next_timeout());
      if (ready < 0 && errno != EINTR) return;
      // Tested before events are read or delivered, so paths still pending at shutdown are
      // dropped.
      if (polls[1].revents != 0) return;
      if (polls[0].revents & POLLIN) read_events();
      deliver_due();
    }
  }
};

ChangeWatcher::ChangeWatcher(std::unique_ptr<State> state) : state_(std::move(state)) {
  // The thread holds a plain pointer to the state, which stays valid because the destructor joins
  // before `state_` is released.
  thread_ = std::thread([state = state_.get()] { state->run(); });
}

ChangeWatcher::~ChangeWatcher() {
  const std::uint64_t one = 1;
  if (::write(state_->stop.fd, &one, sizeof one) < 0) {
    // eventfd writes only fail on overflow, which one write cannot cause
  }
  if (thread_.joinable()) thread_.join();
}

Result<std::unique_ptr<ChangeWatcher>> ChangeWatcher::start(const fs::path& root, Callback on_batch,
                                                            std::chrono::milliseconds quiet) {
  auto state = std::make_unique<State>();
  std::string top = root.string();
  while (top.size() > 1 && top.ends_with('/')) top.pop_back();
  // Stored without trailing slashes, because child paths are built as folder + "/" + name; "/v/"
  // becomes "/v", while "/" alone is kept.
  state->root = top;
  state->on_batch = std::move(on_batch);
  state->quiet = quiet;
  state->inotify = Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (state->inotify.fd < 0)
    return fail(std::string("start vault watcher: ") + std::strerror(errno));
  state->stop = Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (state->stop.fd < 0) return fail(std::string("start vault watcher: ") + std::strerror(errno));
  // Runs before the thread exists, so it needs no locking, and without `record`, so files already
  // present are not announced as changes.
  if (const int error = state->watch_tree(top, false, true); error != 0) {
    return fail("watch " + root.string() + ": " + std::strerror(error));
  }
  return std::unique_ptr<ChangeWatcher>(new ChangeWatcher(std::move(state)));
}

}  // namespace qm
