#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "support/refused_syscall.h"
#include "updater/close_descriptors.h"

namespace qm::updater {
namespace {

// The open descriptors above standard error, as "3 7 9".
std::string open_descriptors() {
  std::string list;
  for (int fd = 3; fd < 1024; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) list += (list.empty() ? "" : " ") + std::to_string(fd);
  }
  return list;
}

// The watcher's descriptors: all but the kept ones are closed, with close_range or, where
// the kernel has none, one by one.
TEST(CloseDescriptors, OnlyTheKeptOnesStayWithOrWithoutCloseRange) {
  for (const bool refused : {false, true}) {
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(answer[0]);
      int spare[2];
      (void)::pipe(spare);
      const int held = ::open("/", O_RDONLY | O_DIRECTORY);  // inherited, like a lock file
      std::string list;
      if (refused) list = test::refuse_syscall(SYS_close_range, ENOSYS);
      if (list.empty()) {
        int keep[] = {held, answer[1], -1};
        close_descriptors_but(keep, 3);
        list = open_descriptors() + "|" + std::to_string(std::min(held, answer[1])) + " " +
               std::to_string(std::max(held, answer[1]));
      } else {
        list = "skip: " + list;
      }
      (void)::write(answer[1], list.data(), list.size());
      std::_Exit(0);
    }
    ::close(answer[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got.rfind("skip: ", 0) == 0) GTEST_SKIP() << got;
    const auto bar = got.find('|');
    ASSERT_NE(bar, std::string::npos) << got;
    EXPECT_EQ(got.substr(0, bar), got.substr(bar + 1)) << (refused ? "one by one" : "close_range");
  }
}

}  // namespace
}  // namespace qm::updater
