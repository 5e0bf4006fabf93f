// Time from an atomic save (temporary file + rename) to the watcher's batch, against the
// 500 ms quiet time it must wait by design. Goal: quiet time + at most 100 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "vault/change_watcher.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Makes ten saves one after another, each waiting for its own batch before the next starts, so
// that two saves never share a quiet time. The callback stores arrival times under the mutex and
// main takes the median delay.
int main(int argc, char** argv) {
  // The scratch folder (default /tmp) decides which disk is measured.
  const fs::path base = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("/tmp"));
  fs::create_directories(base);
  std::string pattern = (base / "qm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  fs::create_directories(root / "Tasks/active");

  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Clock::time_point> batches;
  // Started before the first save so that none is missed. Batches that don't count as a change are
  // left out, or the count that main waits for would be wrong.
  auto watcher = qm::ChangeWatcher::start(root, [&](const qm::ChangeBatch& batch) {
    if (!qm::batch_counts_as_change(batch, root)) return;
    std::lock_guard lock(mutex);
    batches.push_back(Clock::now());
    arrived.notify_all();
  });
  if (!watcher) {
    std::fprintf(stderr, "%s\n", watcher.error().c_str());
    return 1;
  }

  std::vector<double> latencies;
  for (int i = 0; i < 10; ++i) {
    const fs::path target = root / "Tasks/active/a.md";
    const fs::path temp = root / "Tasks/active/a.md.1-0.tmp";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the rename.
    std::ofstream(temp) << "save " << i << "\n";
    fs::rename(temp, target);
    const auto saved = Clock::now();
    std::unique_lock lock(mutex);
    // Save i waits for exactly i + 1 batches, so i = 2 needs the third. A batch that came before
    // the wait is still noticed, since the predicate is checked first.
    if (!arrived.wait_for(lock, std::chrono::seconds(5),
                          [&] { return batches.size() == static_cast<std::size_t>(i + 1); })) {
      std::fprintf(stderr, "no event for save %d\n", i);
      return 1;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(batches.back() - saved).count());
  }
  watcher->reset();
  std::sort(latencies.begin(), latencies.end());
  // With ten values this is index 5, the upper of the two middle ones.
  const double median = latencies[latencies.size() / 2];
  const double quiet = static_cast<double>(qm::kChangeQuietTime.count());
  std::printf(
      "watcher event after a save: median %.1f ms, quiet time %.0f ms, ratio %.3fx, "
      "%.1f ms beyond it (goal <= 100 ms)\n",
      median, quiet, median / quiet, median - quiet);
  fs::remove_all(root);
  return 0;
}
