/*
 * Checks which leftover temporary files are deleted when a vault folder is opened, and how the
 * writer's process id is read from a file name. The folder test builds a tree of real names and
 * lookalikes, sets their ages, opens the vault through its command and compares what is left. The
 * name test calls the parser directly with boundary values.
 */
#include "vault/stale_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/vault_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t ended_process() {
  // The child exits at once, and waiting for it reaps it. An unreaped child would keep its process
  // id in use and still look alive.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

void age(const fs::path& path, std::time_t seconds) {
  // The two entries are the access and modification times, both set to `seconds` ago. The flag
  // makes a symbolic link's own times change, not its target's.
  const timespec when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW);
}

class StaleTemporariesTest : public test::VaultTest {};

TEST_F(StaleTemporariesTest, OpeningAFolderRemovesOnlyOurOwnStaleTemporaries) {
  const std::string dead = std::to_string(ended_process());
  const std::string live = std::to_string(::getpid());
  struct Entry {
    std::string path;
    std::time_t age_seconds;
    bool removed;
  };
  // Each row gives a path, its age and whether opening must delete it. A dead writer's file goes
  // even at age 0. A live writer's file stays at 23 hours (82800 s) and goes at 25 hours (90000
  // s), on either side of the one-day limit of 86400 s.
  const std::vector<Entry> files = {
      // ours, writer gone
      {"Tasks/active/a.md." + dead + "-0.tmp", 0, true},
      {"Tasks/active/2025-01-05-call-bank--k3j9x0aa.md." + dead + "-17.tmp", 0, true},
      {"Tasks/active/B.MD." + dead + "-1.tmp", 0, true},
      {"Tasks/completed/2025-01/c.md." + dead + "-2.tmp", 0, true},
      {"Archive/old/x.md." + dead + "-0.tmp", 0, true},
      {".quillmark/matrices.json." + dead + "-0.tmp", 0, true},
      {".quillmark/trash/t--deleted-1.md." + dead + "-3.tmp", 0, true},
      // ours, writer running: kept while younger than a day
      {"Tasks/active/a.md." + live + "-3.tmp", 0, false},
      {"Tasks/active/a.md." + live + "-5.tmp", 23 * 3600, false},
      {"Tasks/active/a.md." + live + "-4.tmp", 25 * 3600, true},
      // lookalikes and places that are not ours
      {"Tasks/active/a.md." + dead + "-0.tmp.bak", 0, false},
      {"Tasks/active/a.txt." + dead + "-0.tmp", 0, false},
      {"Tasks/active/a.md." + dead + ".tmp", 0, false},
      {"Tasks/active/a.md." + dead + "-x.tmp", 0, false},
      {"Tasks/active/a.md.0" + dead + "-0.tmp", 0, false},
      {"Tasks/active/a.md." + dead + "-00.tmp", 0, false},
      {"Tasks/active/a.md.-" + dead + "-0.tmp", 0, false},
      {"Tasks/active/a.md." + dead + "-0.TMP", 0, false},
      {"Tasks/active/a.md." + dead + "-0-1.tmp", 0, false},
      {"Tasks/active/.md." + dead + "-0.tmp", 0, false},
      {"Tasks/active/matrices.json." + dead + "-0.tmp", 0, false},
      {"Tasks/active/a.md.0-0.tmp", 0, false},
      {"Tasks/active/a.md", 30 * 3600, false},
      {".quillmark/other.json." + dead + "-0.tmp", 0, false},
      {"r.md." + dead + "-0.tmp", 0, false},
      {"Notes/n.md." + dead + "-0.tmp", 0, false},
  };
  for (const auto& file : files) {
    test::write_file(root / file.path, "x");
    age(root / file.path, file.age_seconds);
  }
  // A folder and a symbolic link with otherwise matching names must survive, since only regular
  // files count.
  const fs::path folder_lookalike = root / ("Tasks/active/d.md." + dead + "-0.tmp");
  const fs::path link_lookalike = root / ("Tasks/active/l.md." + dead + "-0.tmp");
  fs::create_directories(folder_lookalike);
  fs::create_symlink(root / "Tasks/active/a.md", link_lookalike);

  ASSERT_EQ(call("vault_ensure", {{"rootPath", root.string()}}), nlohmann::json(true));
  // All rows are checked after a single opening, so the neighbours in one folder are judged
  // together.
  for (const auto& file : files) {
    EXPECT_EQ(fs::exists(root / file.path), !file.removed) << file.path;
  }
  EXPECT_TRUE(fs::is_directory(folder_lookalike));
  EXPECT_TRUE(fs::is_symlink(link_lookalike));
}

TEST(StaleTemporaryNames, NameTheWriter) {
  EXPECT_EQ(temporary_writer("x.md.42-0.tmp", false), pid_t{42});
  // The number after the dash may go up to 18446744073709551615, the largest unsigned 64-bit
  // value; one more is refused below. The case of the extension does not matter.
  EXPECT_EQ(temporary_writer("x.Md.42-18446744073709551615.tmp", false), pid_t{42});
  // The flag decides whether the matrices name is accepted: the same text gives 42 with it and
  // nothing without it.
  EXPECT_EQ(temporary_writer("matrices.json.42-0.tmp", true), pid_t{42});
  EXPECT_EQ(temporary_writer("matrices.json.42-0.tmp", false), std::nullopt);
  // This process id does not fit a 32-bit pid_t, so it must be refused and not wrapped to another
  // process.
  EXPECT_EQ(temporary_writer("x.md.99999999999-0.tmp", false), std::nullopt);
  EXPECT_EQ(temporary_writer("x.md.42-18446744073709551616.tmp", false), std::nullopt);
  EXPECT_EQ(temporary_writer("x.md.+42-0.tmp", false), std::nullopt);
}

}  // namespace
}  // namespace qm
