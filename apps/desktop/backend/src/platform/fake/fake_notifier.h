#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifier.h"

namespace qm::platform {

// Test double: records what was shown; can take time, fail, or hang until the deadline.
class FakeNotifier final : public Notifier {
 public:
  struct Shown {
    std::string summary;
    std::string body;
    Deadline deadline;  // the start of the show plus its time limit
  };

  NotifierResult<bool> body_markup(Deadline) override { return markup; }

  NotifierResult<void> show(const std::string& summary, const std::string& body,
                            Deadline deadline) override {
    entered = true;
    while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (hang) {
      std::this_thread::sleep_until(deadline);
      return std::unexpected(NotifierError{true, "Timeout was reached"});
    }
    std::this_thread::sleep_for(delay);
    std::lock_guard lock(mutex_);
    if (!failure.empty()) return std::unexpected(NotifierError{true, failure});
    shown_.push_back({summary, body, deadline});
    return {};
  }

  std::vector<Shown> shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }

  bool markup = false;
  bool hang = false;
  std::chrono::milliseconds delay{0};
  std::atomic<bool> held{false};     // show waits while set
  std::atomic<bool> entered{false};  // set when a show begins
  std::string failure;

 private:
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
};

}  // namespace qm::platform
