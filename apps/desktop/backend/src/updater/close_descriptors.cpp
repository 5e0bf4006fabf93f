/*
 * Closes the gaps between the descriptors to keep, walking them in ascending order, with a slower
 * loop for when the range call fails.
 */
#include "updater/close_descriptors.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace qm::updater {

namespace {

// Highest descriptor the one-by-one fallback tries: none is open at or above the limit.
unsigned open_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > static_cast<rlim_t>(INT_MAX)) {
    return 1U << 20;
  }
  return static_cast<unsigned>(limit.rlim_cur);
}

void close_from_to(unsigned first, unsigned last) {
  if (first > last) return;
  if (::close_range(first, last, 0) == 0) return;
  const unsigned limit = open_limit();
  // Keeps limit - 1 from wrapping round to the largest unsigned value.
  if (limit == 0) return;
  const unsigned end = std::min(last, limit - 1);
  for (unsigned fd = first; fd <= end; ++fd) ::close(static_cast<int>(fd));
}

}  // namespace

void close_descriptors_but(int* keep, std::size_t count) {
  std::sort(keep, keep + count);
  unsigned first = 3;
  for (std::size_t i = 0; i < count; ++i) {
    // Skips negatives, the standard streams and duplicates. Keeping {7, 4} closes 3, then 5 to 6,
    // then 8 and up.
    if (keep[i] < static_cast<int>(first)) continue;
    close_from_to(first, static_cast<unsigned>(keep[i]) - 1);
    first = static_cast<unsigned>(keep[i]) + 1;
  }
  close_from_to(first, ~0U);
}

}  // namespace qm::updater
