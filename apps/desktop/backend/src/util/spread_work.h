#pragma once

#include <cstddef>
#include <functional>

namespace qm {

// Runs work(0) .. work(count - 1), spread over at most `threads` threads (the caller's one
// among them); returns when all are done. Each index runs once; the order is not fixed.
// When no thread can be started the caller runs everything itself.
void spread_work(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// A small pool for reading and checking files: min(4, cores this process may use), at least 1.
unsigned file_work_threads();

}  // namespace qm
