#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "support/vault_fixture.h"
#include "vault/watcher_slot.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The command delivers `vault-changed` through the UI-thread hook to the page's channel.
class WatchCommandTest : public test::VaultTest {
 protected:
  WatchCommandTest() {
    fixture.app.post_to_ui = [](std::function<void()> job) {
      on_ui_thread = true;
      job();
      on_ui_thread = false;
    };
    fixture.app.emit = [this](std::string_view name, const nlohmann::json& payload) {
      std::lock_guard lock(mutex_);
      events_.push_back(std::string(name) + " " + payload.dump() +
                        (on_ui_thread ? "" : " (not on the UI thread)"));
      changed_.notify_all();
    };
  }
  ~WatchCommandTest() override { stop_vault_watcher_for_tests(); }

  std::vector<std::string> wait_for(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return events_.size() >= count; });
    return events_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  static thread_local bool on_ui_thread;
};

thread_local bool WatchCommandTest::on_ui_thread = false;

TEST_F(WatchCommandTest, EventsReachThePageAndAFailedMoveKeepsTheOldWatch) {
  fs::create_directories(root / "Tasks/active");
  ASSERT_TRUE(call("vault_watch", {{"rootPath", root.string()}}));
  test::write_file(root / "Tasks/active/a.md", "x");
  ASSERT_EQ(wait_for(1, 10s), std::vector<std::string>{"vault-changed null"});

  // A granted "folder" that is a file: refused, and the running watch goes on.
  const fs::path file_root = home() / "file-root";
  test::write_file(file_root, "not a folder");
  ASSERT_TRUE(granted_roots().grant_chosen(file_root));
  const auto refused = call("vault_watch", {{"rootPath", file_root.string()}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The task folder is no longer at " + file_root.string() +
                                 ". It may have been moved, renamed, or deleted. Choose it again "
                                 "in Settings.");
  test::write_file(root / "Tasks/active/b.md", "y");
  EXPECT_EQ(wait_for(2, 10s).size(), 2u);

  // Watching again replaces the watcher: one save, one event.
  ASSERT_TRUE(call("vault_watch", {{"rootPath", root.string()}}));
  test::write_file(root / "Tasks/active/c.md", "z");
  ASSERT_EQ(wait_for(3, 10s).size(), 3u);
  // No second event for the one save: it would come within another quiet time.
  EXPECT_EQ(wait_for(4, 1500ms).size(), 3u);
}

}  // namespace
}  // namespace qm
