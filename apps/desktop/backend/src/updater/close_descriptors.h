#pragma once

#include <cstddef>

namespace qm::updater {

// Closes every descriptor above standard error but those in `keep` (reordered in place).
// Falls back to closing them one by one where the kernel has no close_range (ENOSYS).
// Makes system calls only: safe in a child forked from a process with many threads.
void close_descriptors_but(int* keep, std::size_t count);

}  // namespace qm::updater
