#pragma once

#include <chrono>
#include <expected>
#include <string>

namespace qm::platform {

struct NotifierError {
  bool reached = false;  // false: the notification service could not be reached at all
  std::string detail;
};

template <class T>
using NotifierResult = std::expected<T, NotifierError>;

// Desktop notifications. Every call gives up at `deadline`.
class Notifier {
 public:
  using Deadline = std::chrono::steady_clock::time_point;
  virtual ~Notifier() = default;
  // Whether the server reads the body as markup.
  virtual NotifierResult<bool> body_markup(Deadline deadline) = 0;
  virtual NotifierResult<void> show(const std::string& summary, const std::string& body,
                                    Deadline deadline) = 0;
};

}  // namespace qm::platform
