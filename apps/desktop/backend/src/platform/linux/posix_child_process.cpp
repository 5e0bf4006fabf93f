/*
 * Runs one program to its end with its input from /dev/null and returns the exit code with what it
 * wrote to stdout and stderr. run() makes two pipes, describes the child's descriptors and signals
 * in a SpawnSetup, spawns the child and closes its own write ends. Two detached threads then empty
 * the pipes while run() polls for the exit, so a child with much output does not block on a full
 * pipe. A child that outlives its time limit is killed, reaped and reported without its output.
 */
#include "platform/linux/posix_child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "util/unique_fd.h"

extern char** environ;

namespace qm::platform {

namespace {

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

ChildError failed(int error) {
  return {ChildFailure::Failed, std::strerror(error)};
}

// Both ends close on exec and sit above the standard descriptors, so the dup2 into 1 and 2
// never overwrites an end that is still needed.
std::expected<Pipe, ChildError> make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(failed(errno));
  Pipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
  for (UniqueFd* end : {&pipe.read, &pipe.write}) {
    // If this process runs with descriptor 1 closed, pipe2 can hand out 1. The copy then takes the
    // lowest free number from 3 up.
    if (end->get() > 2) continue;
    const int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return std::unexpected(failed(errno));
    *end = UniqueFd(moved);
  }
  return pipe;
}

// `ready` is set only when both objects were initialised, and only then does the destructor
// destroy them. If the second init fails, the constructor has already undone the first.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  bool ready = false;
  SpawnSetup() {
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    if (posix_spawnattr_init(&attr) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return;
    }
    ready = true;
  }
  ~SpawnSetup() {
    if (!ready) return;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Reads the descriptor to its end on a detached thread; a read failure keeps what was read.
std::future<std::string> drain(UniqueFd fd) {
  std::promise<std::string> promise;
  auto future = promise.get_future();
  std::thread([fd = std::move(fd), promise = std::move(promise)]() mutable {
    std::string bytes;
    try {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
          bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else {
          break;
        }
      }
    } catch (...) {
      // Out of memory: keep what fitted.
    }
    // Reached after end of file, a read error or lack of memory alike, so the future does not stay
    // pending once reading has stopped.
    promise.set_value(std::move(bytes));
  }).detach();
  return future;
}

// The wait is limited because a grandchild that inherited the pipe can keep it open after the
// child has exited. The output then counts as empty; the future comes from a promise, so dropping
// it does not block on the thread.
std::string collect(std::future<std::string>& output, std::chrono::milliseconds wait) {
  if (output.wait_for(wait) != std::future_status::ready) return {};
  try {
    return output.get();
  } catch (...) {
    return {};
  }
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Follows the shell's convention: an exit with 3 gives 3, and death by SIGKILL (9) gives 128 + 9 =
// 137.
std::uint32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 1;
}

}  // namespace

std::expected<ChildExit, ChildError> PosixChildProcesses::run(const ChildRun& run) {
  auto out = make_pipe();
  if (!out) return std::unexpected(out.error());
  auto err = make_pipe();
  if (!err) return std::unexpected(err.error());

  SpawnSetup setup;
  if (!setup.ready) return std::unexpected(failed(ENOMEM));
  int rc = posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  // The actions run in the order they are added, so both copies must be made before the closing
  // from 3 up removes the pipe ends. dup2 leaves close-on-exec off on the copies.
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, out->write.get(), 1);
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, err->write.get(), 2);
  // Descriptors opened elsewhere in this process without O_CLOEXEC stay here too.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  // Blocked and ignored signals are inherited through exec; the child starts with none blocked and
  // all at their defaults.
  sigset_t no_signals;
  sigset_t all_signals;
  sigemptyset(&no_signals);
  sigfillset(&all_signals);
  if (rc == 0) rc = posix_spawnattr_setsigmask(&setup.attr, &no_signals);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&setup.attr, &all_signals);
  if (rc == 0)
    rc = posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (rc != 0) return std::unexpected(failed(rc));

  std::vector<char*> argv;
  argv.reserve(run.args.size() + 2);
  argv.push_back(const_cast<char*>(run.program.c_str()));
  for (const auto& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  rc = ::posix_spawnp(&pid, run.program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (rc == ENOENT) return std::unexpected(ChildError{ChildFailure::NotFound, std::strerror(rc)});
  if (rc != 0) return std::unexpected(failed(rc));
  // The child has its own copies now. If these stayed open, the readers would never see the end of
  // the file.
  out->write.reset();
  err->write.reset();

  std::future<std::string> out_bytes;
  std::future<std::string> err_bytes;
  try {
    out_bytes = drain(std::move(out->read));
    err_bytes = drain(std::move(err->read));
  } catch (const std::system_error& e) {
    kill_and_reap(pid);
    return std::unexpected(ChildError{ChildFailure::Failed, e.what()});
  }

  const auto deadline = std::chrono::steady_clock::now() + run.time_limit;
  int status = 0;
  for (;;) {
    // Asked before the deadline is checked, so a child that ended during the last sleep still
    // counts as finished.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      kill_and_reap(pid);
      return std::unexpected(failed(error));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill_and_reap(pid);
      return std::unexpected(ChildError{ChildFailure::TimedOut, {}});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }

  ChildExit exit;
  exit.exit_code = exit_code_of(status);
  // The two waits follow each other, so together they can take up to twice output_wait.
  exit.out = collect(out_bytes, run.output_wait);
  exit.err = collect(err_bytes, run.output_wait);
  return exit;
}

}  // namespace qm::platform
