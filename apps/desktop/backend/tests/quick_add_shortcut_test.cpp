/*
 * Drives the Quick Add shortcut commands through the command table, with a fake key grabber and a
 * fake tray in place of the desktop. Tests that need a shortcut in place call register_default
 * first, then choose(), and compare the recorded grabs, the answer and the tray's accelerator. The
 * last test follows the request itself, from request_quick_add to the command that consumes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "app/quick_add_request.h"
#include "platform/fake/fake_global_shortcut.h"
#include "platform/fake/fake_tray.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

using nlohmann::json;

// The constructor body runs after all members are initialized, so `keys` and `tray` exist when it
// hands them to the app, though they are declared after `fixture`. The pointers are shared, so a
// test sees what the app does to them and can change them between calls.
struct ShortcutFixture : ::testing::Test {
  ShortcutFixture() {
    fixture.app.services.global_shortcut = keys;
    fixture.app.services.tray = tray;
  }
  Result<json> choose(const std::string& choice) {
    return fixture.call(table, "app_set_quick_add_shortcut", {{"choice", choice}});
  }

  test::AppFixture fixture;
  std::shared_ptr<platform::FakeGlobalShortcut> keys =
      std::make_shared<platform::FakeGlobalShortcut>();
  std::shared_ptr<platform::FakeTray> tray = std::make_shared<platform::FakeTray>();
  CommandTable table = build_command_table();
};

TEST_F(ShortcutFixture, RechoosingTheRegisteredDefaultChangesNothing) {
  ASSERT_TRUE(fixture.app.shell->quick_add_shortcut.register_default(*keys));
  // Drops the grab made by register_default, so that `calls` holds only what the choice causes.
  keys->calls.clear();
  auto answer = choose("ctrl+shift+n");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(keys->calls.empty());
  EXPECT_EQ(
      answer->dump(),
      R"({"accelerator":"Ctrl+Shift+N","choice":"ctrl+shift+n","message":"Ctrl+Shift+N opens )"
      R"(Quick Add from any app.","registered":true})");
}

TEST_F(ShortcutFixture, SwitchingToAHeldShortcutDropsTheOldOne) {
  ASSERT_TRUE(fixture.app.shell->quick_add_shortcut.register_default(*keys));
  // Set by hand because register_default is given the keys but not the tray; the failed choice
  // below must clear it.
  tray->accelerator = "Ctrl+Shift+N";
  keys->held_elsewhere.insert("F9");
  keys->calls.clear();
  auto answer = choose("ctrl+shift+f9");
  ASSERT_TRUE(answer);
  // The old key is released before the new one is tried and is not grabbed again when that fails.
  // The new choice stays selected all the same, so the answer names Ctrl+Shift+F9 with
  // `registered` false.
  EXPECT_EQ(keys->calls, (std::vector<std::string>{"release n", "grab F9"}));
  EXPECT_TRUE(keys->grabbed.empty());
  EXPECT_EQ((*answer)["registered"], false);
  EXPECT_EQ((*answer)["accelerator"], "Ctrl+Shift+F9");
  EXPECT_EQ((*answer)["message"],
            "Another app already owns Ctrl+Shift+F9, so it will not open Quick Add here. Choose "
            "another shortcut, or open Quick Add from the tray icon.");
  EXPECT_FALSE(tray->accelerator);

  // Choosing it again retries; once free it registers.
  keys->held_elsewhere.clear();
  keys->calls.clear();
  answer = choose("ctrl+shift+f9");
  // No release this time: the failed attempt left nothing grabbed.
  EXPECT_EQ(keys->calls, (std::vector<std::string>{"grab F9"}));
  EXPECT_EQ((*answer)["registered"], true);
  EXPECT_EQ(tray->accelerator, "Ctrl+Shift+F9");
}

TEST_F(ShortcutFixture, OffReleasesAndReportsNoShortcut) {
  ASSERT_TRUE(fixture.app.shell->quick_add_shortcut.register_default(*keys));
  tray->accelerator = "Ctrl+Shift+N";
  auto answer = choose("off");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["choice"], "off");
  EXPECT_EQ((*answer)["registered"], false);
  EXPECT_EQ((*answer)["accelerator"], "");
  EXPECT_EQ((*answer)["message"], "Quick Add has no shortcut. Open it from the tray icon.");
  EXPECT_TRUE(keys->grabbed.empty());
  EXPECT_FALSE(tray->accelerator);
  keys->calls.clear();
  // Nothing is held any more, so a second "off" makes no call to the grabber.
  EXPECT_TRUE(choose("off"));
  EXPECT_TRUE(keys->calls.empty());
  auto state = fixture.call(table, "app_quick_add_shortcut_state");
  EXPECT_EQ((*state)["choice"], "off");
}

TEST_F(ShortcutFixture, UnknownChoicesAreRefusedAndChangeNothing) {
  ASSERT_TRUE(fixture.app.shell->quick_add_shortcut.register_default(*keys));
  // Choices are compared exactly: capitals or a trailing space are enough to be refused.
  for (const char* choice : {"Ctrl+Shift+N", "ctrl+shift+n ", "", "ctrl+alt+n"}) {
    auto answer = choose(choice);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), std::string("Unknown Quick Add shortcut: ") + choice);
  }
  // The default's key is still grabbed after the four refusals, so a choice is checked before
  // anything is released.
  EXPECT_EQ(keys->grabbed, (std::set<std::string>{"n"}));
}

TEST_F(ShortcutFixture, WithoutGlobalShortcutsTheMessageSaysSo) {
  keys->is_supported = false;
  EXPECT_FALSE(fixture.app.shell->quick_add_shortcut.register_default(*keys));
  auto state = fixture.call(table, "app_quick_add_shortcut_state");
  EXPECT_EQ((*state)["registered"], false);
  EXPECT_EQ((*state)["message"],
            "This desktop session does not let apps use global shortcuts, so Ctrl+Shift+N will "
            "not open Quick Add here. Open Quick Add from the tray icon.");
}

TEST(QuickAddRequest, ShowsEmitsAndIsConsumedOnce) {
  test::AppFixture fixture;
  std::vector<std::string> events;
  int shown = 0;
  fixture.app.emit = [&](std::string_view name, const json& payload) {
    events.emplace_back(name);
    EXPECT_TRUE(payload.is_null());
  };
  const auto table = build_command_table();
  // Nothing is pending before the first request.
  EXPECT_EQ(*fixture.call(table, "app_consume_quick_add_request"), false);
  request_quick_add(fixture.app, [&] { ++shown; });
  // Each request shows the window and emits the event, but both leave a single pending mark: the
  // first consume below answers true and the next one false.
  request_quick_add(fixture.app, [&] { ++shown; });
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"quick-add-requested", "quick-add-requested"}));
  EXPECT_EQ(*fixture.call(table, "app_consume_quick_add_request"), true);
  EXPECT_EQ(*fixture.call(table, "app_consume_quick_add_request"), false);
}

}  // namespace
}  // namespace qm
