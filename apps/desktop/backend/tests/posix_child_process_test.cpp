/*
 * Runs real shell scripts through PosixChildProcesses to check arguments, the three standard
 * streams, program lookup, exit codes, the deadline and descriptor inheritance. The fixture writes
 * each script into a temporary folder and passes its path to run(). A program that ran to its end
 * gives a value even when its code is not zero; an error means it could not be started or ran out
 * of time.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/linux/posix_child_process.h"
#include "support/temp_dir.h"

namespace qm::platform {
namespace {

using namespace std::chrono_literals;

class PosixChildProcessTest : public ::testing::Test {
 protected:
  // An executable shell script in the temporary folder.
  std::string script(const std::string& name, const std::string& body) {
    const auto path = dir_.path() / name;
    test::write_file(path, "#!/bin/sh\n" + body);
    // Without the execute permission the start fails with "Permission denied", as the "plain" file
    // below shows.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  std::expected<ChildExit, ChildError> run(std::string program, std::vector<std::string> args = {},
                                           std::chrono::milliseconds limit = 10s,
                                           std::chrono::milliseconds output_wait = 5s) {
    return processes_.run({std::move(program), std::move(args), limit, output_wait});
  }

  test::TempDir dir_;
  PosixChildProcesses processes_;
};

TEST_F(PosixChildProcessTest, PassesArgumentsUnchangedAndCapturesBothOutputsAndTheCode) {
  const auto program = script("echo-args", R"(for a in "$@"; do printf '[%s]' "$a"; done
printf 'oops' >&2
exit 7
)");
  // A shell would split, expand or drop these. The brackets printed around each one make the empty
  // argument visible as [].
  const auto exit = run(program, {"a b", "$HOME", "'q'", ";", ""});
  ASSERT_TRUE(exit.has_value()) << exit.error().detail;
  EXPECT_EQ(exit->exit_code, 7u);
  EXPECT_EQ(exit->out, "[a b][$HOME]['q'][;][]");
  EXPECT_EQ(exit->err, "oops");
}

TEST_F(PosixChildProcessTest, StandardInputIsTheNullDevice) {
  // cat returns at once only if its input is at the end; an inherited terminal or pipe could block
  // it until the deadline.
  const auto program = script("read-stdin", "cat; echo end\n");
  const auto exit = run(program);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->out, "end\n");
}

TEST_F(PosixChildProcessTest, SearchesPathForABareName) {
  script("qm-bare-tool", "echo found\n");
  test::ScopedEnv path("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str());
  const auto exit = run("qm-bare-tool");
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->out, "found\n");
}

TEST_F(PosixChildProcessTest, MissingProgramsAreNotFoundAndUnrunnableOnesFail) {
  // Only the temporary folder is searched, so nothing installed on the machine can match.
  test::ScopedEnv path("PATH", dir_.path().c_str());
  EXPECT_EQ(run("qm-no-such-tool").error().kind, ChildFailure::NotFound);
  EXPECT_EQ(run((dir_.path() / "missing").string()).error().kind, ChildFailure::NotFound);
  test::write_file(dir_.path() / "plain", "#!/bin/sh\n");
  const auto denied = run((dir_.path() / "plain").string());
  ASSERT_FALSE(denied.has_value());
  EXPECT_EQ(denied.error().kind, ChildFailure::Failed);
  EXPECT_EQ(denied.error().detail, "Permission denied");
}

TEST_F(PosixChildProcessTest, KillsTheProgramAtTheDeadline) {
  const auto pid_file = dir_.path() / "pid";
  // exec keeps the process number, so the number in the file is that of the sleep itself.
  const auto program = script("slow", "echo $$ > '" + pid_file.string() + "'\nexec sleep 30\n");
  const auto exit = run(program, {}, 300ms);
  ASSERT_FALSE(exit.has_value());
  EXPECT_EQ(exit.error().kind, ChildFailure::TimedOut);
  const pid_t pid = std::stoi(test::read_file(pid_file));
  // Signal 0 only tests whether the process exists. It would still succeed for a killed child that
  // nobody has waited for, so this also checks that the child was reaped.
  EXPECT_NE(::kill(pid, 0), 0) << "the program outlived its deadline";
}

TEST_F(PosixChildProcessTest, ASignalEndsWithItsNumberAbove128) {
  const auto exit = run(script("self-kill", "kill -9 $$\n"));
  ASSERT_TRUE(exit.has_value());
  // 128 + 9 = 137.
  EXPECT_EQ(exit->exit_code, 137u);
}

// Both pipes are drained while the program runs, so large output never blocks it.
TEST_F(PosixChildProcessTest, TenMegabytesOnBothOutputs) {
  // Each stream is far larger than a pipe holds, so reading one to its end before the other would
  // stall the script.
  const auto program =
      script("chatty",
             "head -c 10485760 /dev/zero | tr '\\0' o & head -c 10485760 /dev/zero | "
             "tr '\\0' e >&2; wait\n");
  const auto exit = run(program);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->out.size(), 10485760u);
  EXPECT_EQ(exit->err.size(), 10485760u);
  EXPECT_EQ(exit->out.find_first_not_of('o'), std::string::npos);
}

// A descendant that keeps an output open costs at most the output wait; that output is
// left empty, the other one is kept.
TEST_F(PosixChildProcessTest, AnOutputHeldOpenByADescendantIsNotAwaitedPastItsWait) {
  // The shell closes its error output before starting sleep, so sleep holds only standard output.
  // That output is given up after 200 ms, and "early" is dropped with it. The 2 s bound lies below
  // the 3 s sleep, so waiting for the descendant would fail the test.
  const auto program = script("forks", "echo early; echo note >&2; exec 2>&-; sleep 3 &\nexit 0\n");
  const auto started = std::chrono::steady_clock::now();
  const auto exit = run(program, {}, 10s, 200ms);
  ASSERT_TRUE(exit.has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(exit->out, "");
  EXPECT_EQ(exit->err, "note\n");
}

TEST_F(PosixChildProcessTest, InheritsNoDescriptorOfThisProcess) {
  const int leaked = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC on purpose
  // Numbers 0 to 2 are the standard streams, which are open in the child anyway and would prove
  // nothing.
  ASSERT_GE(leaked, 3);
  const auto program =
      script("fds", "if [ -e /proc/$$/fd/$1 ]; then echo open; else echo closed; fi\n");
  const auto exit = run(program, {std::to_string(leaked)});
  ::close(leaked);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->out, "closed\n");
}

}  // namespace
}  // namespace qm::platform
