#pragma once

#include <mutex>

namespace qm::voice {

// A value behind its own lock.
template <class T>
struct Guarded {
  std::mutex mutex;
  T value{};
};

}  // namespace qm::voice
