/*
 * Checks request_quit, which saves, tells the page and leaves the exit to a watchdog, or exits at
 * once when the page cannot be reached. The caller owns `requested`, and the first call to set it
 * is the one that counts.
 */
#include <gtest/gtest.h>

#include <future>

#include "app/quit_request.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

TEST(QuitRequest, SecondQuitDoesNothingAndTheWatchdogExitsOnce) {
  std::atomic<bool> requested = false;
  std::atomic<int> saves = 0, events = 0, exits = 0;
  std::promise<void> exited;
  QuitSteps steps{[&] { ++saves; }, [&] { return ++events, true; },
                  [&] {
                    // A second set_value would throw, so a repeated exit shows up in the count
                    // instead.
                    if (++exits == 1) exited.set_value();
                  },
                  50ms};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(request_quit(requested, steps));
  EXPECT_FALSE(request_quit(requested, steps));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(exits, 0);  // the page gets its time first
  ASSERT_EQ(exited.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  // Twice the watchdog's time, to let a wrong second exit happen before the count.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(exits, 1);
}

TEST(QuitRequest, AnUnreachablePageEndsTheProcessAtOnce) {
  std::atomic<bool> requested = false;
  int exits = 0, saves = 0;
  // With a limit of one hour, an exit already counted when request_quit returns cannot come from
  // the watchdog.
  QuitSteps steps{[&] { ++saves; }, [] { return false; }, [&] { ++exits; }, 1h};
  EXPECT_TRUE(request_quit(requested, steps));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace qm
