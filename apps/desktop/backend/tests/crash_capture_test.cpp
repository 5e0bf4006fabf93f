#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <stdexcept>
#include <thread>

#include "base/log.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Runs `crash` in a child process with logging on; answers the child's app.log.
template <class Crash>
std::string log_of_crashing_child(Crash crash, int* wait_status) {
  test::TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    init_logging_in(dir.path());
    crash();
    ::_exit(0);
  }
  ::waitpid(child, wait_status, 0);
  return test::read_file(dir.path() / "app.log");
}

TEST(CrashCapture, FatalSignalWritesOnePanicLine) {
  int status = 0;
  const std::string log = log_of_crashing_child([] { std::raise(SIGSEGV); }, &status);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const auto at = log.find(" PANIC fatal signal 11 (");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find('\n', at), log.size() - 1) << "the backtrace must stay on one line";
  // Frames name the file they lie in, with the offset addr2line needs.
  EXPECT_NE(log.find(" backend_tests+0x"), std::string::npos) << log;
  EXPECT_NE(log.find(" libc.so.6+0x"), std::string::npos) << log;
}

TEST(CrashCapture, UncaughtExceptionLogsItsMessage) {
  int status = 0;
  const std::string log = log_of_crashing_child(
      [] {
        // An exception escaping a thread's function ends the process through terminate.
        std::thread([] { throw std::runtime_error("lost the plot"); }).join();
      },
      &status);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_NE(log.find(" PANIC lost the plot | 0: "), std::string::npos) << log;
}

}  // namespace
}  // namespace qm
