#include "updater/rollback_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>

#include "updater/close_descriptors.h"
#include "updater/confirmation_lock.h"
#include "updater/update_files.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

constexpr int kPollMs = 250;
constexpr int kKillWaitMs = 5000;

// Everything the watcher needs, made before the fork: after it, the watcher (a fork of a
// process with many threads) makes only system calls, no allocation and no locks.
struct WatchJob {
  std::string target;
  std::string folder;
  std::string kept;
  std::string confirmed;
  std::string undone;
  std::string not_undone;
  std::string note_temp;
  std::string version;
  long window_ms = 0;
  int process = -1;  // pidfd of the process that becomes the new version
  int cancel = -1;   // read end: a byte means "stand down", the end of file means the exec
  int lock = -1;     // holds the lock on the kept copy
};

// Raw system calls: the C library's declarations of these are unusable from C++ here.
int open_pidfd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void kill_through(int pidfd) {
  ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
}

long now_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The new version came up: it wrote the confirmation, or holds the lock on its program file
// when the confirmation could not be written.
bool confirmed(const WatchJob& job) {
  return exists(job.confirmed) || confirmation_lock_held(job.target.c_str());
}

[[noreturn]] void keep_the_update(const WatchJob& job) {
  ::unlink(job.kept.c_str());
  ::unlink(job.confirmed.c_str());
  ::_exit(0);
}

void write_note(const WatchJob& job, const std::string& note) {
  const int fd =
      ::open(job.note_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, job.version.data(), job.version.size());
  ::close(fd);
  if (written == static_cast<ssize_t>(job.version.size())) {
    ::rename(job.note_temp.c_str(), note.c_str());
  } else {
    ::unlink(job.note_temp.c_str());
  }
}

// The kept program goes back over the target in one rename (same file: same bytes and
// mode), and this process becomes it. When the rename fails, the kept copy stays with a
// note of its own: the next start tells where the previous version is instead of removing it.
[[noreturn]] void roll_back(const WatchJob& job) {
  if (::rename(job.kept.c_str(), job.target.c_str()) != 0) {
    ::unlink(job.confirmed.c_str());
    write_note(job, job.not_undone);
    sync_folder(job.folder);
    ::_exit(1);
  }
  ::unlink(job.kept.c_str());  // still there when it already was the target's file
  ::unlink(job.confirmed.c_str());
  write_note(job, job.undone);
  sync_folder(job.folder);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  char* const argv[] = {const_cast<char*>(job.target.c_str()), nullptr};
  ::execv(job.target.c_str(), argv);
  ::_exit(127);
}

bool wait_for_exit(int process, int timeout_ms) {
  pollfd entry{process, POLLIN, 0};
  const long deadline = now_ms() + timeout_ms;
  for (;;) {
    const long left = deadline - now_ms();
    if (left <= 0) return false;
    const int ready = ::poll(&entry, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

[[noreturn]] void watch(WatchJob& job) {
  // The watcher must not hold the old process's instance lock, socket or connections, or
  // the new version could not have them.
  int keep[3] = {job.process, job.cancel, job.lock};
  close_descriptors_but(keep, 3);
  ::setsid();  // a closed terminal or session of the old process does not end the watch
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  const long deadline = now_ms() + job.window_ms;
  for (;;) {
    if (confirmed(job)) keep_the_update(job);
    const long left = deadline - now_ms();
    if (left <= 0) break;
    pollfd entries[2] = {{job.process, POLLIN, 0}, {job.cancel, POLLIN, 0}};
    const int ready =
        ::poll(entries, job.cancel >= 0 ? 2 : 1, static_cast<int>(std::min<long>(left, kPollMs)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (job.cancel >= 0 && entries[1].revents != 0) {
      char byte = 0;
      const ssize_t got = ::read(job.cancel, &byte, 1);
      if (got > 0) ::_exit(0);  // the exec failed: the old process puts things back itself
      if (got == 0 || errno != EINTR) {
        ::close(job.cancel);
        job.cancel = -1;
      }
    }
    if ((entries[0].revents & POLLIN) != 0) {
      // Ended before confirming: a loader failure, a crash or an early exit.
      if (confirmed(job)) keep_the_update(job);
      roll_back(job);
    }
  }
  if (confirmed(job)) keep_the_update(job);
  // The window passed without a confirmation: the new version is stopped first.
  kill_through(job.process);
  wait_for_exit(job.process, kKillWaitMs);
  roll_back(job);
}

std::string cause() {
  return std::strerror(errno);
}

WatchJob job_for(const fs::path& target, std::string version, long window_ms) {
  const auto files = update_files_of(target);
  WatchJob job;
  job.target = target.string();
  job.folder = target.parent_path().string();
  job.kept = files.kept.string();
  job.confirmed = files.confirmed.string();
  job.undone = files.undone.string();
  job.not_undone = files.not_undone.string();
  job.note_temp = job.undone + ".tmp";
  job.version = std::move(version);
  job.window_ms = window_ms;
  return job;
}

// Where the watch-only program finds what it watches with.
constexpr int kProcessFd = 3;
constexpr int kCancelFd = 4;
constexpr int kLockFd = 5;
constexpr int kHighFd = 10;

std::mutex watch_program_lock;
bool watch_program_set = false;
std::optional<fs::path> watch_program_path;  // none: the running program

UniqueFd open_watch_program() {
  std::lock_guard lock(watch_program_lock);
  if (!watch_program_set) return {};
  const char* path = watch_program_path ? watch_program_path->c_str() : "/proc/self/exe";
  return UniqueFd(::open(path, O_RDONLY | O_CLOEXEC));
}

std::string program_name() {
  std::lock_guard lock(watch_program_lock);
  return watch_program_path ? watch_program_path->string() : std::string("quillmark-ai");
}

// In the forked watcher: its descriptors go to where the watch-only program expects them,
// and it becomes that program, which holds none of this process's memory. Returns only
// when that fails, with the job's descriptors moved, and the fork watches itself.
void become_watch_program(WatchJob& job, int program, const char* const argv[]) {
  const int moved[4] = {
      ::fcntl(job.process, F_DUPFD_CLOEXEC, kHighFd), ::fcntl(job.cancel, F_DUPFD_CLOEXEC, kHighFd),
      ::fcntl(job.lock, F_DUPFD_CLOEXEC, kHighFd), ::fcntl(program, F_DUPFD_CLOEXEC, kHighFd)};
  if (std::any_of(std::begin(moved), std::end(moved), [](int fd) { return fd < 0; })) return;
  if (::dup2(moved[0], kProcessFd) < 0 || ::dup2(moved[1], kCancelFd) < 0 ||
      ::dup2(moved[2], kLockFd) < 0) {
    return;
  }
  job.process = kProcessFd;
  job.cancel = kCancelFd;
  job.lock = kLockFd;
  int keep[4] = {kProcessFd, kCancelFd, kLockFd, moved[3]};
  close_descriptors_but(keep, 4);
  ::syscall(SYS_execveat, moved[3], "", argv, environ, AT_EMPTY_PATH);
  ::close(moved[3]);
}

// The descriptor is open and of the kind the watch needs.
bool descriptor_is(int fd, std::string_view kind) {
  char link[64];
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t got = ::readlink(path.c_str(), link, sizeof link);
  if (got <= 0) return false;
  return std::string_view(link, static_cast<std::size_t>(got)).starts_with(kind);
}

}  // namespace

void watch_in_own_process(std::optional<fs::path> program) {
  std::lock_guard lock(watch_program_lock);
  watch_program_set = true;
  watch_program_path = std::move(program);
}

bool is_watch_mode(int argc, char** argv) {
  return argc > 1 && std::string_view(argv[1]) == kWatchModeArgument;
}

int run_watch_mode(int argc, char** argv) {
  if (argc != 5 || !descriptor_is(kProcessFd, "anon_inode:[pidfd]") ||
      !descriptor_is(kCancelFd, "pipe:") || !descriptor_is(kLockFd, "/")) {
    return 2;
  }
  char* end = nullptr;
  const long window_ms = std::strtol(argv[4], &end, 10);
  if (end == argv[4] || *end != '\0' || window_ms < 0) return 2;
  WatchJob job = job_for(argv[2], argv[3], window_ms);
  job.process = kProcessFd;
  job.cancel = kCancelFd;
  job.lock = kLockFd;
  watch(job);
}

Result<RollbackWatcher> RollbackWatcher::start(const WatchPlan& plan) {
  WatchJob job = job_for(plan.target, plan.version, static_cast<long>(plan.window.count()));
  ::unlink(job.confirmed.c_str());   // a confirmation counts only after this start
  ::unlink(job.not_undone.c_str());  // its kept copy was replaced by this install's
  release_confirmation_lock();       // this program file may be the kept copy locked below

  // The lock on the kept copy tells a later start that a watcher is still deciding; it is
  // held through the watcher's copy of this descriptor.
  UniqueFd lock(::open(job.kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    return fail("watch the new version: lock " + job.kept + ": " + cause());
  }
  UniqueFd process(open_pidfd(::getpid()));
  if (!process) return fail("watch the new version: " + cause());
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return fail("watch the new version: " + cause());
  UniqueFd cancel_read(ends[0]);
  UniqueFd cancel_write(ends[1]);
  job.process = process.get();
  job.cancel = cancel_read.get();
  job.lock = lock.get();

  // The program that watches in a process of its own (none: the fork watches).
  UniqueFd program = open_watch_program();
  const std::string window = std::to_string(job.window_ms);
  const std::string name = program_name();
  const char* const watch_argv[] = {name.c_str(),        kWatchModeArgument, job.target.c_str(),
                                    job.version.c_str(), window.c_str(),     nullptr};

  // Two forks: the watcher is nobody's child here, so the new version never has to reap it.
  const pid_t middle = ::fork();
  if (middle < 0) return fail("watch the new version: " + cause());
  if (middle == 0) {
    const pid_t watcher = ::fork();
    if (watcher == 0) {
      ::close(cancel_write.get());
      if (program) become_watch_program(job, program.get(), watch_argv);
      watch(job);
    }
    ::_exit(watcher < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return fail("watch the new version: the watcher did not start");
  }
  return RollbackWatcher(std::move(cancel_write));
}

void RollbackWatcher::stand_down() {
  if (!cancel_) return;
  const char byte = 'x';
  while (::write(cancel_.get(), &byte, 1) < 0 && errno == EINTR) {
  }
  cancel_.reset();
}

}  // namespace qm::updater
