/*
 * Checks the way of a command from its name to its answer: lookup in the table, reading of the
 * arguments, the body's run on a worker or on the UI thread, and the handover of the result to the
 * callback. Most tests go through the fixture's call, which returns the answer itself. Two use
 * dispatch_command directly, to see when and on which thread the callback runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/commands.h"
#include "base/log.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using nlohmann::json;

TEST(Dispatch, UnknownNamesAreRefusedWithTheirName) {
  test::AppFixture fixture;
  const auto table = build_command_table();
  // Names must match exactly: another letter case or a trailing space makes a known name unknown,
  // and the error repeats the name unchanged.
  for (const char* name : {"App_Quit", "nope", "app_log_renderer_error "}) {
    auto answer = fixture.call(table, name);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), std::string("Command ") + name + " not found");
  }
}

TEST(Dispatch, ArgumentErrorsStopTheBody) {
  test::AppFixture fixture;
  CommandTable table;
  // Atomic because the body runs as a task while the test thread reads the count.
  std::atomic<int> runs = 0;
  table.add({"vault_ensure",
             RunsOn::Task,
             {{"rootPath", ArgKind::Text}},
             [&](AppContext&, const Args&) -> Result<json> {
               ++runs;
               return true;
             }});
  auto answer = fixture.call(table, "vault_ensure", json::object());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            "invalid args `rootPath` for command `vault_ensure`: command vault_ensure missing "
            "required key rootPath");
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(fixture.call(table, "vault_ensure", json{{"rootPath", "/x"}}).value(), true);
}

TEST(Dispatch, ThrowingBodyIsAnsweredAndLoggedAsPanic) {
  test::TempDir logs;
  init_logging_in(logs.path());
  test::AppFixture fixture;
  CommandTable table;
  // Both places are tried because an exception that leaves a thread's function ends the whole
  // process, so a throwing task has to be caught on its worker.
  for (auto runs : {RunsOn::Task, RunsOn::Ui}) {
    table.add({runs == RunsOn::Task ? "boom_task" : "boom_ui",
               runs,
               {},
               [](AppContext&, const Args&) -> Result<json> {
                 throw std::runtime_error("disk on fire");
               }});
  }
  for (const char* name : {"boom_task", "boom_ui"}) {
    auto answer = fixture.call(table, name);
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.error().find("disk on fire"), std::string::npos);
  }
  stop_logging_for_tests();
  const std::string log = test::read_file(logs.path() / "app.log");
  EXPECT_NE(log.find(" PANIC command boom_task: disk on fire"), std::string::npos) << log;
  EXPECT_NE(log.find(" PANIC command boom_ui: disk on fire"), std::string::npos);
}

TEST(Dispatch, BlockedTasksDoNotDelayOthers) {
  test::AppFixture fixture;
  CommandTable table;
  std::promise<void> release;
  // Shared, so that each stuck body can wait on the same result and one set_value frees them all.
  auto released = release.get_future().share();
  table.add({"stuck", RunsOn::Task, {}, [released](AppContext&, const Args&) -> Result<json> {
               released.wait();
               return nullptr;
             }});
  table.add(
      {"quick", RunsOn::Task, {}, [](AppContext&, const Args&) -> Result<json> { return "done"; }});
  // More stuck bodies than the pool has core threads.
  std::vector<std::future<Result<json>>> stuck;
  for (int i = 0; i < 40; ++i) {
    // Each call blocks until its answer is there, so each needs a thread of its own; the async
    // policy rules out a deferred start.
    stuck.push_back(std::async(std::launch::async, [&] { return fixture.call(table, "stuck"); }));
  }
  auto quick = std::async(std::launch::async, [&] { return fixture.call(table, "quick"); });
  // Checked before the release, so the quick command has to finish while the stuck ones still
  // wait.
  ASSERT_EQ(quick.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(quick.get().value(), "done");
  // Has to come before the loop, as get() would otherwise wait forever for bodies that nobody
  // frees.
  release.set_value();
  for (auto& f : stuck) EXPECT_TRUE(f.get());
}

TEST(Dispatch, TaskAnswersAreGivenAndReleasedOnTheUiThread) {
  test::AppFixture fixture;
  CommandTable table;
  table.add(
      {"quick", RunsOn::Task, {}, [](AppContext&, const Args&) -> Result<json> { return "done"; }});
  // A UI thread of its own: post_to_ui returns only after the job ran there and was dropped.
  std::mutex mutex;
  std::condition_variable changed;
  std::function<void()> posted;
  bool ran = false;
  // Runs on the worker: it leaves the job for the test thread, which plays the UI thread, and
  // holds the worker until that job is done. A reference to the callback still held by the worker
  // would then be dropped last, and on the wrong thread.
  fixture.app.post_to_ui = [&](std::function<void()> job) {
    std::unique_lock lock(mutex);
    posted = std::move(job);
    changed.notify_all();
    changed.wait(lock, [&] { return ran; });
  };
  // Its destructor notes the thread that drops the last reference to the callback's captures.
  struct Release {
    std::atomic<std::thread::id>* on;
    ~Release() { on->store(std::this_thread::get_id()); }
  };
  std::atomic<std::thread::id> released_on;
  std::thread::id answered_on;
  // A shared pointer lets copies of the callback share one Release, so the destructor runs once.
  // It is moved into the callback below, which leaves the test without a reference of its own.
  auto release = std::make_shared<Release>(&released_on);
  EXPECT_TRUE(dispatch_command(fixture.app, table, "quick", json::object(),
                               [&answered_on, release = std::move(release)](Result<json>) {
                                 answered_on = std::this_thread::get_id();
                               }));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return static_cast<bool>(posted); });
    posted();
    // Destroys the job and what it captured on this thread, before ran lets the worker go on. Set
    // the other way round without the lock, the worker could be the last owner.
    posted = nullptr;
    ran = true;
    changed.notify_all();
  }
  while (released_on.load() == std::thread::id()) std::this_thread::yield();
  EXPECT_EQ(answered_on, std::this_thread::get_id());
  EXPECT_EQ(released_on.load(), std::this_thread::get_id()) << "released on the worker";
}

TEST(Dispatch, UiCommandsAnswerBeforeDispatchReturns) {
  test::AppFixture fixture;
  CommandTable table;
  table.add({"app_consume_quick_add_request",
             RunsOn::Ui,
             {},
             [](AppContext&, const Args&) -> Result<json> { return false; }});
  bool answered = false;
  // Nothing waits between this call and the check, so the callback must have run inside the call.
  // The plain bool suffices for the same reason. The command's answer is false, so has_value() is
  // tested and not the value.
  EXPECT_TRUE(dispatch_command(fixture.app, table, "app_consume_quick_add_request", json::object(),
                               [&](Result<json> answer) { answered = answer.has_value(); }));
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace qm
