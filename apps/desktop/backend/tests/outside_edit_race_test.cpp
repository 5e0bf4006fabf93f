/*
 * Checks that task writes and moves to the trash lose no text when another program changes the
 * same files meanwhile. Two tests use the FileSteps callback to place one outside edit at an exact
 * step and then compare the files left on disk. The last test uses no callback: a forked process
 * swaps files at full speed while the parent saves, and both sides' versions are counted up at the
 * end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "support/temp_dir.h"
#include "vault/content_hash.h"
#include "vault/guarded_write.h"
#include "vault/trash.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Every regular file below `folder` with its text.
std::map<std::string, std::string> files_below(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // is_regular_file follows links, so links are excluded separately.
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[fs::relative(entry.path(), folder).string()] = test::read_file(entry.path());
    }
  }
  return files;
}

// Another program replacing a file the way editors and sync tools do: a new file renamed
// over the name.
void replace_outside(const fs::path& root, const std::string& relative, const std::string& text) {
  // The scratch folder lies outside Tasks, so the comparisons of that folder do not see it, yet
  // inside the root, so the rename stays on one file system and replaces the name in one step.
  const fs::path scratch = root / "scratch";
  fs::create_directories(scratch);
  test::write_file(scratch / "new", text);
  fs::rename(scratch / "new", root / relative);
}

struct WindowCase {
  std::string name;
  std::map<std::string, std::string> before;  // files and texts at the start
  std::string relative;                       // target of the write
  // The path the page last had: equal to `relative` for a save, different for a move, empty for a
  // new task.
  std::optional<std::string> previous;
  std::optional<std::string> expected_text;  // the page's last version (its hash is sent)
  // The step at which `outside` runs.
  FileStep step;
  std::function<void(const fs::path& root)> outside;
  bool exchange_refused = false;
  std::map<std::string, std::string> after;  // files and texts at the end; "*conflict" and
                                             // "*displaced" stand for the answer's copies
};

const std::string kPage = "page text";
const std::string kOutside = "outside edit";

TEST(GuardedWriteRace, AnOutsideEditInEveryWindowSurvivesAsTheFileOrACopy) {
  const auto replace = [](std::string relative) {
    return [relative](const fs::path& root) { replace_outside(root, relative, kOutside); };
  };
  const auto remove = [](std::string relative) {
    return [relative](const fs::path& root) { fs::remove(root / relative); };
  };
  const std::string a = "Tasks/active/a.md";
  const std::string b = "Tasks/active/b.md";
  // A "*conflict" copy holds an outside version of the task's own earlier file; a "*displaced"
  // copy holds a file found at a name the task did not own. Example: a.md moves to b.md, and b.md
  // appears before the swap. The page ends at b.md, the outside text in the displaced copy, and
  // a.md is gone. If a.md is written again after it was moved aside, it simply stays there as a
  // file of its own.
  const std::vector<WindowCase> cases = {
      {"save, replaced before the swap",
       {{a, "v1"}},
       a,
       a,
       "v1",
       FileStep::TemporaryWritten,
       replace(a),
       false,
       {{a, kPage}, {"*conflict", kOutside}}},
      {"save without the exchange, replaced before the swap",
       {{a, "v1"}},
       a,
       a,
       "v1",
       FileStep::TemporaryWritten,
       replace(a),
       true,
       {{a, kPage}, {"*conflict", kOutside}}},
      {"save without the exchange, nothing changed",
       {{a, "v1"}},
       a,
       a,
       "v1",
       FileStep::TemporaryWritten,
       nullptr,
       true,
       {{a, kPage}}},
      {"save, deleted before the swap",
       {{a, "v1"}},
       a,
       a,
       "v1",
       FileStep::TemporaryWritten,
       remove(a),
       false,
       {{a, kPage}}},
      {"move, new name taken before the swap",
       {{a, "v1"}},
       b,
       a,
       "v1",
       FileStep::TemporaryWritten,
       replace(b),
       false,
       {{b, kPage}, {"*displaced", kOutside}}},
      {"move, old file replaced before the swap",
       {{a, "v1"}},
       b,
       a,
       "v1",
       FileStep::TemporaryWritten,
       replace(a),
       false,
       {{b, kPage}, {"*conflict", kOutside}}},
      {"move, old file replaced before it is moved aside",
       {{a, "v1"}},
       b,
       a,
       "v1",
       FileStep::BeforePreviousMoved,
       replace(a),
       false,
       {{b, kPage}, {"*conflict", kOutside}}},
      {"move without a hash, old file replaced before it is moved aside",
       {{a, "v1"}},
       b,
       a,
       std::nullopt,
       FileStep::BeforePreviousMoved,
       replace(a),
       false,
       {{b, kPage}, {"*conflict", kOutside}}},
      {"move, old name written again after the move aside",
       {{a, "v1"}},
       b,
       a,
       "v1",
       FileStep::PreviousMoved,
       replace(a),
       false,
       {{b, kPage}, {a, kOutside}}},
      {"move without the exchange, new name taken before the swap",
       {{a, "v1"}},
       b,
       a,
       "v1",
       FileStep::TemporaryWritten,
       replace(b),
       true,
       {{b, kPage}, {"*displaced", kOutside}}},
      {"new task, name taken before the swap",
       {},
       a,
       std::nullopt,
       std::nullopt,
       FileStep::TemporaryWritten,
       replace(a),
       false,
       {{a, kPage}, {"*displaced", kOutside}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "Tasks/active");
    for (const auto& [path, text] : c.before) test::write_file(root / path, text);
    FileSteps steps;
    steps.exchange_refused = c.exchange_refused;
    // The write calls this at each of its steps; only the case's own step triggers the edit.
    steps.between = [&](FileStep step) {
      if (step == c.step && c.outside) c.outside(root);
    };
    std::optional<std::string> expected;
    // With no expected text no hash is sent, so the write cannot compare versions by it.
    if (c.expected_text) expected = content_hash(*c.expected_text);
    const auto answer = write_task_file(root, c.relative, kPage, c.previous, expected, steps);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_TRUE(answer->written);

    std::map<std::string, std::string> named = files_below(root / "Tasks");
    // The names of the copies are known only from the answer, so they are swapped for the
    // placeholders. Comparing whole maps also catches a leftover temporary file or an old name
    // that should be gone.
    std::map<std::string, std::string> after;
    for (const auto& [relative, text] : named) {
      std::string path = "Tasks/" + relative;
      if (answer->conflict_path == path) path = "*conflict";
      if (answer->displaced_path == path) path = "*displaced";
      after[path] = text;
    }
    EXPECT_EQ(after, c.after);
  }
}

// Where the trash lies on another file system the task is copied; an edit that lands during
// the copy is not deleted with the file.
TEST(TrashRace, AnEditDuringTheCopyIntoAnotherFileSystemStaysBesideTheTask) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited during the copy" : "unchanged");
    test::TempDir dir;
    const fs::path root = dir.path();
    test::write_file(root / "Tasks/active/a.md", "v1");
    FileSteps steps;
    // Takes the copying path without needing a second file system.
    steps.trash_elsewhere = true;
    steps.between = [&](FileStep step) {
      if (step == FileStep::TrashCopied && edited) {
        replace_outside(root, "Tasks/active/a.md", kOutside);
      }
    };
    ASSERT_TRUE(trash_task_file(root, "Tasks/active/a.md", steps).has_value());
    const auto trash = files_below(root / ".quillmark/trash");
    ASSERT_EQ(trash.size(), 1u);
    // The edit comes after the copy, so the trash holds the earlier text in both runs.
    EXPECT_EQ(trash.begin()->second, "v1");
    EXPECT_TRUE(trash.begin()->first.ends_with(".md")) << trash.begin()->first;
    const auto left = files_below(root / "Tasks");
    if (!edited) {
      EXPECT_TRUE(left.empty());
      continue;
    }
    ASSERT_EQ(left.size(), 1u);
    // The edited text does not keep the task's name, so the task itself is still gone from its
    // place.
    EXPECT_TRUE(left.begin()->first.starts_with("active/a.conflict-")) << left.begin()->first;
    EXPECT_EQ(left.begin()->second, kOutside);
  }
}

// A second process keeps replacing the same files by rename (keeping whatever it takes out)
// while saves and moves run: every version either side wrote ends as a file or a copy, but
// the versions a save replaced knowingly.
TEST(GuardedWriteRace, OutsideRenamesDuringSavesAndMovesLoseNoVersion) {
  test::TempDir dir;
  const fs::path root = dir.path();
  constexpr int kTasks = 3;
  constexpr int kSaves = 150;
  // Each task has two names, and a move switches between them.
  const auto name = [](int task, int side) {
    return "Tasks/active/t" + std::to_string(task) + (side == 0 ? "-a.md" : "-b.md");
  };
  fs::create_directories(root / "Tasks/active");
  fs::create_directories(root / "outside");
  std::vector<std::pair<std::string, std::string>> current;  // path and text of each task
  for (int t = 0; t < kTasks; ++t) {
    current.emplace_back(name(t, 0), "page " + std::to_string(t) + " start");
    test::write_file(root / current[t].first, current[t].second);
  }

  // Closing the write end of `stop` tells the child to finish; `report` brings back how many
  // versions it wrote.
  int stop[2];
  int report[2];
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must close its own copy of the `stop` write end, or it would never see the pipe hang
  // up.
  if (child == 0) {
    ::close(stop[1]);
    ::close(report[0]);
    int k = 0;
    for (;; ++k) {
      pollfd ended{stop[0], POLLIN, 0};
      // With a zero timeout this only looks: 0 means go on, and the parent's close makes it
      // nonzero.
      if (::poll(&ended, 1, 0) != 0) break;
      const fs::path fresh = root / "outside" / ("new-" + std::to_string(k));
      const fs::path kept = root / "outside" / ("kept-" + std::to_string(k));
      // k = 0, 1, 2 hit the a-names of tasks 0 to 2, k = 3, 4, 5 their b-names, and k = 6 starts
      // over.
      const fs::path target = root / name(k % kTasks, (k / kTasks) % 2);
      const std::string text = "outside " + std::to_string(k);
      const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // _exit ends the child without running the test program's exit handlers, and the different
      // codes tell the parent which call failed.
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
          ::close(fd) != 0) {
        ::_exit(2);
      }
      // A plain rename would destroy whatever is at the target. The exchange hands it back under
      // `fresh`, to be stored as `kept`. If the target is missing, the file is placed only while
      // the name is still free; if the name is taken in between, the loop tries the exchange
      // again.
      for (;;) {
        if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
          if (::rename(fresh.c_str(), kept.c_str()) != 0) ::_exit(3);
          break;
        }
        if (errno != ENOENT) ::_exit(4);
        if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
          break;
        }
        if (errno != EEXIST) ::_exit(5);
      }
      ::usleep(200);
    }
    // The loop stops before writing version k, so k is the number of versions, numbered 0 to k -
    // 1.
    const ssize_t sent = ::write(report[1], &k, sizeof k);
    ::_exit(sent == sizeof k ? 0 : 6);
  }
  ::close(stop[0]);
  ::close(report[1]);

  std::set<std::string> required;
  for (const auto& [path, text] : current) required.insert(text);
  for (int save = 0; save < kSaves; ++save) {
    const int t = save % kTasks;
    auto& [path, text] = current[t];
    // kTasks is 3 as well, so task 0 moves on each of its turns while tasks 1 and 2 are saved in
    // place.
    const bool moves = save % 3 == 0;
    const std::string target = moves ? name(t, path == name(t, 0) ? 1 : 0) : path;
    const std::string next = "page " + std::to_string(t) + " save " + std::to_string(save);
    const auto answer = write_task_file(root, target, next, path, content_hash(text));
    ASSERT_TRUE(answer.has_value()) << answer.error();
    ASSERT_TRUE(answer->written);
    // A save that found its own last version replaced it knowingly.
    if (!answer->conflict_path) required.erase(text);
    required.insert(next);
    // These are references into `current`, so the next save of this task sends this path and the
    // hash of this text.
    path = target;
    text = next;
  }
  ::close(stop[1]);
  int outside_versions = 0;
  // Waits until the child reports, so `stop` has to be closed first or both sides would wait
  // forever.
  ASSERT_EQ(::read(report[0], &outside_versions, sizeof outside_versions),
            static_cast<ssize_t>(sizeof outside_versions));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int k = 0; k < outside_versions; ++k) required.insert("outside " + std::to_string(k));

  std::multiset<std::string> found;
  // Searches the whole root, because versions the child took out lie in the outside folder.
  for (const auto& [path, text] : files_below(root)) {
    EXPECT_FALSE(path.ends_with(".tmp")) << path;
    found.insert(text);
  }
  for (const std::string& text : required) EXPECT_TRUE(found.contains(text)) << text;
  RecordProperty("outside_versions", outside_versions);
}

}  // namespace
}  // namespace qm
