/*
 * Checks the path of a reminder from raw text to the notifier: toast_text cleans and cuts,
 * escape_markup escapes, and ReminderNotifications::show sends the result. The fake notifier
 * records each notification with its deadline and can be told to hold or hang. Spacing and the
 * refusal of overlaps live in the ReminderNotifications object, so those tests use one object for
 * several shows.
 */
#include <gtest/gtest.h>

#include <future>

#include "app/commands.h"
#include "app/reminder_notification.h"
#include "platform/fake/fake_notifier.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

TEST(ToastText, CleansCutsAndFallsBack) {
  struct Case {
    std::string text;
    // Taken when cleaning leaves nothing, as with a tab, a control character and spaces.
    std::string fallback;
    // Counts code points: 79 x and U+1F600 make 80 and are kept whole, though they take 83 bytes
    // in UTF-8.
    std::size_t maximum;
    std::string expected;
  } cases[] = {
      {" \t\u0001  ", "Reminder", 80, "Reminder"},
      {"", "Task reminder", 220, "Task reminder"},
      {"a\r\nb\tc\u000bd  e", "Reminder", 80, "a b c d e"},
      {"wo\u0001rd \uffffx", "Reminder", 80, "word x"},
      {"\u2003Call\u00a0Mom\u3000", "Reminder", 80, "Call Mom"},
      {std::string(100, 'x'), "Reminder", 80, std::string(80, 'x')},
      {std::string(79, 'x') + " y", "Reminder", 80, std::string(79, 'x') + " "},
      {std::string(79, 'x') + "\U0001F600z", "Reminder", 80, std::string(79, 'x') + "\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toast_text(c.text, c.fallback, c.maximum), c.expected) << c.text;
  }
}

TEST(ToastText, EscapingComesAfterTheCut) {
  // 100 ampersands are cut to 80 and then grow to 400 characters. Escaping first would leave room
  // for only 16.
  const std::string amps = escape_markup(toast_text(std::string(100, '&'), "Reminder", 80));
  std::string expected;
  for (int i = 0; i < 80; ++i) expected += "&amp;";
  EXPECT_EQ(amps, expected);
  EXPECT_EQ(escape_markup("</text> \"q\" 'a'"), "&lt;/text&gt; \"q\" 'a'");
}

TEST(ReminderNotifications, BodyIsEscapedOnlyForMarkupServers) {
  platform::FakeNotifier notifier;
  ReminderNotifications reminders;
  ASSERT_TRUE(reminders.show(notifier, "<b>Pay</b>", "a </text> & b"));
  notifier.markup = true;
  ASSERT_TRUE(reminders.show(notifier, "<b>Pay</b>", "a </text> & b"));
  const auto shown = notifier.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].summary, "<b>Pay</b>");  // summaries are never markup
  EXPECT_EQ(shown[0].body, "a </text> & b");
  EXPECT_EQ(shown[1].summary, "<b>Pay</b>");
  EXPECT_EQ(shown[1].body, "a &lt;/text&gt; &amp; b");
}

TEST(ReminderNotifications, StartsAreSpacedAndOverlapsRefused) {
  platform::FakeNotifier notifier;
  ReminderNotifications reminders;
  ASSERT_TRUE(reminders.show(notifier, "one", ""));
  ASSERT_TRUE(reminders.show(notifier, "two", ""));
  auto shown = notifier.shown();
  ASSERT_EQ(shown.size(), 2u);
  // Each deadline is its start plus the same limit: the starts' distance, however slow the
  // machine.
  EXPECT_GE(shown[1].deadline - shown[0].deadline, 250ms);

  notifier.held = true;
  notifier.entered = false;
  // The loop below waits until this call is inside the notifier; otherwise the second call could
  // get there first and be the one held.
  auto first = std::async(std::launch::async, [&] { return reminders.show(notifier, "3", ""); });
  while (!notifier.entered) std::this_thread::sleep_for(1ms);
  auto second = reminders.show(notifier, "4", "");
  // Must come before the assertions: if one returned early with the notifier still held, the
  // destructor of `first` would wait for a call that cannot end.
  notifier.held = false;
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Another notification is still being shown.");
  EXPECT_TRUE(first.get());
}

TEST(ReminderNotifications, AHungServerTimesOutAndReleasesTheLock) {
  platform::FakeNotifier notifier;
  // A short limit keeps the wait for the hung notifier short.
  ReminderNotifications reminders(200ms);
  notifier.hang = true;
  auto hung = reminders.show(notifier, "x", "y");
  ASSERT_FALSE(hung);
  EXPECT_EQ(hung.error(), "show reminder notification failed: Timeout was reached");
  notifier.hang = false;
  // Works only if the failed show gave up its lock.
  EXPECT_TRUE(reminders.show(notifier, "x", "y"));
}

TEST(ReminderNotifications, CommandAnswersTrue) {
  test::AppFixture fixture;
  auto notifier = std::make_shared<platform::FakeNotifier>();
  fixture.app.services.notifier = notifier;
  const auto table = build_command_table();
  auto answer = fixture.call(table, "app_show_notification", {{"title", ""}, {"body", " "}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, nlohmann::json(true));
  ASSERT_EQ(notifier->shown().size(), 1u);
  EXPECT_EQ(notifier->shown()[0].summary, "Reminder");
  EXPECT_EQ(notifier->shown()[0].body, "Task reminder");
}

}  // namespace
}  // namespace qm
