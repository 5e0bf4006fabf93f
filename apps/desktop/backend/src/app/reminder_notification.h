#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/notifier.h"
#include "util/result.h"

namespace qm {

inline constexpr std::size_t kNotificationTitleLimit = 80;
inline constexpr std::size_t kNotificationBodyLimit = 220;
inline constexpr std::chrono::milliseconds kNotificationSpacing{250};
inline constexpr std::chrono::milliseconds kNotificationTimeout{10'000};
inline constexpr std::string_view kNotificationBusy = "Another notification is still being shown.";

// Words split at white space, characters XML text cannot hold removed, joined by single
// blanks; the default when nothing is left; at most `maximum` scalar values.
std::string toast_text(std::string_view text, std::string_view fallback, std::size_t maximum);

// & < > as entities, for servers that read the body as markup.
std::string escape_markup(std::string_view text);

// One notification at a time, starts at least 250 ms apart.
class ReminderNotifications {
 public:
  explicit ReminderNotifications(std::chrono::milliseconds timeout = kNotificationTimeout)
      : timeout_(timeout) {}

  Status show(platform::Notifier& notifier, std::string_view title, std::string_view body);

 private:
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;  // held for a whole call, taken without waiting
  std::optional<std::chrono::steady_clock::time_point> last_start_;
};

}  // namespace qm
