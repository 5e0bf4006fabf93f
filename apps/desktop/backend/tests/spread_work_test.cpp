/*
 * Checks that spreading work over threads calls the job exactly once per index, and that the
 * suggested thread count is from 1 to 4.
 */
#include "util/spread_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace qm {
namespace {

TEST(SpreadWork, RunsEveryIndexOnceWhateverTheThreads) {
  struct Case {
    std::size_t count;
    unsigned threads;
  };
  // Covers no items, fewer items than threads, and a thread count of zero, which must still run
  // all 50.
  for (const Case& c :
       {Case{0, 4}, Case{1, 4}, Case{3, 4}, Case{1000, 4}, Case{50, 1}, Case{50, 0}}) {
    std::vector<std::atomic<int>> runs(c.count);
    spread_work(c.count, c.threads, [&](std::size_t index) { ++runs[index]; });
    for (std::size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(runs[i].load(), 1) << c.count << " items, " << c.threads << " threads, item " << i;
    }
  }
  EXPECT_GE(file_work_threads(), 1u);
  EXPECT_LE(file_work_threads(), 4u);
}

}  // namespace
}  // namespace qm
