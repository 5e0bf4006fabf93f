/*
 * Checks the helpers for reading and replacing vault files. An atomic write goes to a temporary
 * sibling named by process id and counter, which is then renamed over the target, so a reader
 * finds the old content or the new one. Reading opens regular files only and stops just past a
 * given limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "vault/safe_file.h"
#include "vault/temp_names.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(SafeFile, TemporaryNamesCountUpPerProcess) {
  const std::string pid = std::to_string(::getpid());
  const fs::path first = temp_sibling("/v/Tasks/x.md");
  const fs::path second = temp_sibling("/v/Tasks/x.md");
  const std::string prefix = "/v/Tasks/x.md." + pid + "-";
  ASSERT_TRUE(first.string().starts_with(prefix));
  // The counter belongs to the process and other tests may have used it, so the test reads the
  // first number and expects the next.
  const auto n = std::stoull(first.string().substr(prefix.size()));
  EXPECT_EQ(first, fs::path(prefix + std::to_string(n) + ".tmp"));
  EXPECT_EQ(second, fs::path(prefix + std::to_string(n + 1) + ".tmp"));
}

TEST(SafeFile, OpensOnlyRegularFilesWithoutFollowingLinks) {
  test::TempDir dir;
  test::write_file(dir.path() / "f", "abc");
  fs::create_symlink(dir.path() / "f", dir.path() / "link");
  // A plain open for reading waits until a FIFO has a writer, and this one has none; the refusal
  // must come without that wait.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  EXPECT_TRUE(open_regular_for_read(dir.path() / "f").has_value());
  // The link is refused although its target is a regular file that opens by its own name.
  EXPECT_EQ(open_regular_for_read(dir.path() / "link").error(),
            "Too many levels of symbolic links");
  EXPECT_EQ(open_regular_for_read(dir.path() / "fifo").error(), "not a regular file");
  EXPECT_EQ(open_regular_for_read(dir.path()).error(), "not a regular file");
  EXPECT_EQ(open_regular_for_read(dir.path() / "none").error(), "No such file or directory");

  auto fd = open_regular_for_read(dir.path() / "f");
  // The extra byte tells a file over the limit from one that just fits.
  EXPECT_EQ(read_up_to(fd->get(), 2).value(), "abc");  // limit + 1 bytes at most
  // Opened again because the first read moved the file position.
  fd = open_regular_for_read(dir.path() / "f");
  EXPECT_EQ(read_up_to(fd->get(), 3).value(), "abc");
}

TEST(SafeFile, AtomicReplaceReportsItsStepsAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const fs::path target = dir.path() / "t.md";
  ASSERT_TRUE(write_file_atomically(target, "one").has_value());
  ASSERT_TRUE(write_file_atomically(target, "two").has_value());
  EXPECT_EQ(test::read_file(target), "two");
  // One entry, the target itself: both temporary files are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  const auto missing = write_file_atomically(dir.path() / "no/such/t.md", "x");
  ASSERT_FALSE(missing.has_value());
  // The trailing dot shows that the error names the temporary file; the number between both ends
  // varies, so only the ends are compared.
  EXPECT_TRUE(missing.error().starts_with("write " + (dir.path() / "no/such/t.md.").string()));
  EXPECT_TRUE(missing.error().ends_with(".tmp: No such file or directory"));

  EXPECT_EQ(rename_replace(dir.path() / "absent", target).error(), "No such file or directory");
}

}  // namespace
}  // namespace qm
