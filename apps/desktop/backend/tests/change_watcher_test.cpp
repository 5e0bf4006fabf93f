/*
 * Checks the filter that decides which file changes count as task changes, and the watcher that
 * reports them, on a real folder tree. The watcher hands batches to the Recorder's callback, which
 * drops those the filter rejects and stores an arrival time for the rest, while the test body
 * blocks in wait_for until enough times are there. A mutex guards these times, since they are
 * written while the test thread waits. The callback holds a plain pointer to its recorder, so a
 * recorder is declared before its watcher and destroyed after it.
 */
#include "vault/change_watcher.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ChangeFilter, PathTable) {
  struct Case {
    const char* path;
    bool counts;
  };
  // A path counts when its name ends in .md in any letter case and has something before the dot. A
  // .quillmark folder in any letter case rules it out wherever it stands, even above the vault, as
  // in /home/.quillmark/v. Bytes that are not UTF-8 do not stop a path from counting.
  const Case cases[] = {
      {"/v/Tasks/active/a.md", true},
      {"/v/Tasks/active/a.MD", true},
      {"/v/Notes/readme.Md", true},
      {"/v/Tasks/active/a.md.4242-0.tmp", false},
      {"/v/Tasks/active/a.conflict-1741503900123.md", false},
      {"/v/Tasks/active/a.Conflict-17.md", true},  // letter case counts
      {"/v/.quillmark/matrices.json", false},
      {"/v/.quillmark/trash/x--deleted-1.md", false},
      {"/v/.QuillMark/x.md", false},
      {"/home/.quillmark/v/Tasks/a.md", false},
      {"/v/Tasks/.md", false},
      {"/v/Tasks/x.mdx", false},
      {"/v/Tasks/active", false},
      {"/v/Tasks/\xff\xfe.md", true},
  };
  for (const auto& c : cases) EXPECT_EQ(counts_as_task_change(c.path), c.counts) << c.path;

  // With the second field set, a batch counts although it lists no path. Only the root is left to
  // judge by, so a root below .quillmark still gives no change.
  ChangeBatch overflow{{}, true};
  EXPECT_TRUE(batch_counts_as_change(overflow, "/v"));
  EXPECT_FALSE(batch_counts_as_change(overflow, "/x/.quillmark/v"));
  // One counting path is enough for a batch; here both fail, the first by its extension and the
  // second by its folder.
  EXPECT_FALSE(batch_counts_as_change({{"/v/a.txt", "/v/.quillmark/b.md"}, false}, "/v"));
  EXPECT_TRUE(batch_counts_as_change({{"/v/a.txt", "/v/Tasks/b.md"}, false}, "/v"));
}

// Collects the batches that would produce an event, with their arrival times.
class Recorder {
 public:
  explicit Recorder(fs::path root) : root_(std::move(root)) {}
  ChangeWatcher::Callback callback() {
    return [this](const ChangeBatch& batch) {
      // Needs no lock, since root_ does not change after construction.
      if (!batch_counts_as_change(batch, root_)) return;
      std::lock_guard lock(mutex_);
      times_.push_back(Clock::now());
      changed_.notify_all();
    };
  }
  // Waits until `count` events arrived or `limit` passed; answers the events so far.
  std::vector<Clock::time_point> wait_for(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The count is a total since the recorder was made, not a number of new events. wait_for(2)
    // after one event therefore waits for one more, and returns the single old one when the limit
    // passes.
    changed_.wait_for(lock, limit, [&] { return times_.size() >= count; });
    return times_;
  }

 private:
  fs::path root_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Clock::time_point> times_;
};

class ChangeWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "Tasks/active");
    fs::create_directories(root() / ".quillmark/trash");
  }
  // The root lies one level below the temporary folder, so tests can put things beside it that are
  // not watched.
  fs::path root() const { return dir_.path() / "Quillmark AI"; }
  std::unique_ptr<ChangeWatcher> start(Recorder& recorder) {
    auto watcher = ChangeWatcher::start(root(), recorder.callback());
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(watcher) << watcher.error();
    return watcher ? std::move(*watcher) : nullptr;
  }
  test::TempDir dir_;
};

TEST_F(ChangeWatcherTest, AtomicSaveGivesOneEventAfterTheQuietTime) {
  Recorder recorder(root());
  auto watcher = start(recorder);
  const auto target = root() / "Tasks/active/a.md";
  const auto temp = root() / "Tasks/active/a.md.4242-0.tmp";
  test::write_file(temp, "---\ntitle: a\n---\n");
  fs::rename(temp, target);
  // Taken after the rename, so the measured delay can only come out shorter than the real one,
  // never longer.
  const auto saved = Clock::now();
  ASSERT_EQ(recorder.wait_for(1, 10s).size(), 1u);
  // One event only: a second one would come within another quiet time.
  const auto events = recorder.wait_for(2, 1500ms);
  ASSERT_EQ(events.size(), 1u);
  const auto delay = events[0] - saved;
  EXPECT_GE(delay, 500ms);
  EXPECT_LE(delay, 1000ms);
}

TEST_F(ChangeWatcherTest, IgnoredWritesGiveNoEvent) {
  Recorder recorder(root());
  auto watcher = start(recorder);
  test::write_file(root() / ".quillmark/matrices.json", "[]");
  test::write_file(root() / ".quillmark/trash/a--deleted-1.md", "x");
  test::write_file(root() / "Tasks/active/a.conflict-1741503900123.md", "x");
  test::write_file(root() / "Tasks/active/a.md.4242-1.tmp", "x");
  fs::remove(root() / "Tasks/active/a.md.4242-1.tmp");
  // The wait is longer than the 1000 ms within which the save test demands its event, so a wrongly
  // counted write would show up here.
  EXPECT_TRUE(recorder.wait_for(1, 1200ms).empty());
}

TEST_F(ChangeWatcherTest, NewFoldersAreWatchedAndScanned) {
  Recorder recorder(root());
  auto watcher = start(recorder);
  // The file lands before the new folder's watch can exist; the scan finds it.
  fs::create_directories(root() / "Archive/2025/03");
  test::write_file(root() / "Archive/2025/03/a.md", "x");
  // Waiting here keeps the two files apart: written within one quiet time, a.md and b.md could
  // share a single event and the count would stay at 1.
  ASSERT_EQ(recorder.wait_for(1, 10s).size(), 1u);
  // Later changes inside the new folder are seen through its own watch, which exists
  // before the scan that reported a.md.
  test::write_file(root() / "Archive/2025/03/b.md", "y");
  ASSERT_EQ(recorder.wait_for(2, 10s).size(), 2u);
  EXPECT_EQ(recorder.wait_for(3, 1500ms).size(), 2u);
}

TEST_F(ChangeWatcherTest, FolderMovedInIsWatched) {
  const auto outside = dir_.path() / "elsewhere";
  fs::create_directories(outside / "deep");
  Recorder recorder(root());
  auto watcher = start(recorder);
  // A rename works only within one file system, which holds here as both folders lie in the same
  // temporary folder. The file then goes into a subfolder that came along with the move.
  fs::rename(outside, root() / "Tasks/moved");
  // Written before or after the moved folder is watched: the watch or its scan sees it.
  test::write_file(root() / "Tasks/moved/deep/c.md", "z");
  EXPECT_GE(recorder.wait_for(1, 10s).size(), 1u);
}

TEST_F(ChangeWatcherTest, BurstOfManyFilesGivesAtLeastOneEvent) {
  Recorder recorder(root());
  auto watcher = start(recorder);
  // So many changes may arrive as paths or as an overflow without paths, and either counts. The
  // number of events is left open, since the writes may last longer than one quiet time.
  for (int i = 0; i < 20000; ++i) {
    test::write_file(root() / "Tasks/active" / (std::to_string(i) + ".md"), "x");
  }
  EXPECT_GE(recorder.wait_for(1, 10s).size(), 1u);
}

TEST_F(ChangeWatcherTest, RootThatIsNoFolderFails) {
  test::write_file(dir_.path() / "file.md", "x");
  auto watcher = ChangeWatcher::start(dir_.path() / "file.md", [](const ChangeBatch&) {});
  ASSERT_FALSE(watcher);
  EXPECT_EQ(watcher.error(), "watch " + (dir_.path() / "file.md").string() + ": Not a directory");
}

}  // namespace
}  // namespace qm
