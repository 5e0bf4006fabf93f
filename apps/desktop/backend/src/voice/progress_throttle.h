#pragma once

#include <chrono>

namespace qm::voice {

// Allows one progress event per 250 ms; the first one at once.
class ProgressThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{250};

  explicit ProgressThrottle(Clock::time_point now) : last_(now - kInterval) {}

  bool due(Clock::time_point now) {
    if (now - last_ < kInterval) return false;
    last_ = now;
    return true;
  }

 private:
  Clock::time_point last_;
};

}  // namespace qm::voice
