#include "util/spread_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {

void spread_work(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t index = next++; index < count; index = next++) work(index);
  };
  const std::size_t helpers =
      count == 0 || threads <= 1 ? 0 : std::min<std::size_t>(threads, count) - 1;
  std::vector<std::jthread> started;
  started.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      started.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // the threads started so far and the caller share the rest
    }
  }
  run();
}

unsigned file_work_threads() {
  // The cores this process may run on, which can be fewer than the machine has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = ::sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp(cores, 1, 4));
}

}  // namespace qm
