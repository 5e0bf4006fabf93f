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
#include <cstring>
#include <iterator>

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
  std::string undone_temp;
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

[[noreturn]] void keep_the_update(const WatchJob& job) {
  ::unlink(job.kept.c_str());
  ::unlink(job.confirmed.c_str());
  ::_exit(0);
}

void write_undone_note(const WatchJob& job) {
  const int fd =
      ::open(job.undone_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, job.version.data(), job.version.size());
  ::close(fd);
  if (written == static_cast<ssize_t>(job.version.size())) {
    ::rename(job.undone_temp.c_str(), job.undone.c_str());
  } else {
    ::unlink(job.undone_temp.c_str());
  }
}

// The kept program goes back over the target in one rename (same file: same bytes and
// mode), and this process becomes it.
[[noreturn]] void roll_back(const WatchJob& job) {
  if (::rename(job.kept.c_str(), job.target.c_str()) != 0) ::_exit(1);
  ::unlink(job.kept.c_str());  // still there when it already was the target's file
  ::unlink(job.confirmed.c_str());
  write_undone_note(job);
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

// Closes every descriptor above standard error but `keep`: the watcher must not hold the
// old process's instance lock, socket or connections, or the new version could not have them.
void close_all_but(int (&keep)[3]) {
  std::sort(std::begin(keep), std::end(keep));
  unsigned first = 3;
  for (int fd : keep) {
    if (fd < 3) continue;
    if (static_cast<unsigned>(fd) > first) ::close_range(first, static_cast<unsigned>(fd) - 1, 0);
    first = static_cast<unsigned>(fd) + 1;
  }
  ::close_range(first, ~0U, 0);
}

[[noreturn]] void watch(WatchJob& job) {
  int keep[3] = {job.process, job.cancel, job.lock};
  close_all_but(keep);
  ::setsid();  // a closed terminal or session of the old process does not end the watch
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  const long deadline = now_ms() + job.window_ms;
  for (;;) {
    if (exists(job.confirmed)) keep_the_update(job);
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
      if (exists(job.confirmed)) keep_the_update(job);
      roll_back(job);
    }
  }
  if (exists(job.confirmed)) keep_the_update(job);
  // The window passed without a confirmation: the new version is stopped first.
  kill_through(job.process);
  wait_for_exit(job.process, kKillWaitMs);
  roll_back(job);
}

std::string cause() {
  return std::strerror(errno);
}

}  // namespace

Result<RollbackWatcher> RollbackWatcher::start(const WatchPlan& plan) {
  const auto files = update_files_of(plan.target);
  WatchJob job;
  job.target = plan.target.string();
  job.folder = plan.target.parent_path().string();
  job.kept = files.kept.string();
  job.confirmed = files.confirmed.string();
  job.undone = files.undone.string();
  job.undone_temp = job.undone + ".tmp";
  job.version = plan.version;
  job.window_ms = static_cast<long>(plan.window.count());
  ::unlink(job.confirmed.c_str());  // a confirmation counts only after this start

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

  // Two forks: the watcher is nobody's child here, so the new version never has to reap it.
  const pid_t middle = ::fork();
  if (middle < 0) return fail("watch the new version: " + cause());
  if (middle == 0) {
    const pid_t watcher = ::fork();
    if (watcher == 0) {
      ::close(cancel_write.get());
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
