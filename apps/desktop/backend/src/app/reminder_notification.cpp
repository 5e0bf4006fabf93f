/*
 * Turns a reminder's raw title and body into one desktop notification, on the calling thread from
 * start to finish. Both texts are cleaned and shortened first, then the body is escaped if the
 * notifier says it reads markup. The query for that and the showing itself share one deadline, and
 * a failure of either comes back as an error text.
 */
#include "app/reminder_notification.h"

#include <thread>

#include "util/scalars.h"

namespace qm {

namespace {

bool is_xml_text_char(char32_t c) {
  if (c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F)) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

std::string failure_text(const platform::NotifierError& error) {
  if (!error.reached) return "show reminder notification: " + error.detail;
  return "show reminder notification failed: " + error.detail;
}

}  // namespace

std::string toast_text(std::string_view text, std::string_view fallback, std::size_t maximum) {
  std::u32string joined;
  std::u32string word;
  auto end_word = [&] {
    if (word.empty()) return;
    if (!joined.empty()) joined += U' ';
    joined += word;
    word.clear();
  };
  for (char32_t c : utf8::to_scalars(text)) {
    if (utf8::is_white_space(c)) {
      end_word();
    } else if (is_xml_text_char(c)) {
      // A removed character does not end the word: "a", U+0001, "b" gives "ab", while white space
      // between them gives "a b".
      word += c;
    }
  }
  end_word();
  if (joined.empty()) joined = utf8::to_scalars(fallback);
  if (joined.size() > maximum) joined.resize(maximum);
  return utf8::from_scalars(joined);
}

std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so an ampersand written as part of an entity is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Status ReminderNotifications::show(platform::Notifier& notifier, std::string_view title,
                                   std::string_view body) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return fail(std::string(kNotificationBusy));
  if (last_start_) {
    const auto elapsed = start - *last_start_;
    if (elapsed < kNotificationSpacing) std::this_thread::sleep_for(kNotificationSpacing - elapsed);
  }
  // Taken after the sleep, so waiting costs nothing from the timeout: with the previous start 100
  // ms ago, the call sleeps 150 ms first. A failed attempt counts for the spacing too.
  last_start_ = Clock::now();
  const auto deadline = *last_start_ + timeout_;

  const std::string summary = toast_text(title, "Reminder", kNotificationTitleLimit);
  std::string text = toast_text(body, "Task reminder", kNotificationBodyLimit);
  auto markup = notifier.body_markup(deadline);
  if (!markup) return fail(failure_text(markup.error()));
  if (*markup) text = escape_markup(text);
  if (auto shown = notifier.show(summary, text, deadline); !shown) {
    return fail(failure_text(shown.error()));
  }
  return ok();
}

}  // namespace qm
