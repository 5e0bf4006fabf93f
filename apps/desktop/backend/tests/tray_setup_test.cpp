#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/tray_setup.h"
#include "base/log.h"
#include "platform/fake/fake_global_shortcut.h"
#include "platform/fake/fake_main_window.h"
#include "platform/fake/fake_tray.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using platform::TrayItem;

struct TraySetupTest : ::testing::Test {
  TraySetupTest() {
    fixture.app.services.main_window = window;
    fixture.app.services.make_global_shortcut = [this](std::function<void()> on_pressed) {
      pressed = std::move(on_pressed);
      return keys;
    };
    fixture.app.services.make_tray =
        [this](const platform::TraySpec& spec,
               platform::TrayItemHandler handler) -> Result<std::shared_ptr<platform::Tray>> {
      if (tray_failure) return fail(*tray_failure);
      built = spec;
      choose = std::move(handler);
      return std::shared_ptr<platform::Tray>(tray);
    };
    fixture.app.emit = [this](std::string_view name, const nlohmann::json&) {
      events.emplace_back(name);
    };
  }

  test::AppFixture fixture;
  std::shared_ptr<platform::FakeMainWindow> window = std::make_shared<platform::FakeMainWindow>();
  std::shared_ptr<platform::FakeGlobalShortcut> keys =
      std::make_shared<platform::FakeGlobalShortcut>();
  std::shared_ptr<platform::FakeTray> tray = std::make_shared<platform::FakeTray>();
  std::optional<std::string> tray_failure;
  std::optional<platform::TraySpec> built;
  platform::TrayItemHandler choose;
  std::function<void()> pressed;
  std::vector<std::string> events;
};

TEST_F(TraySetupTest, BuildsTheMenuWithTheAcceleratorWhenTheShortcutRegistered) {
  ASSERT_TRUE(set_up_quick_add_and_tray(fixture.app));
  ASSERT_TRUE(built);
  EXPECT_EQ(built->tooltip, "Quillmark AI");
  EXPECT_EQ(built->labels, (std::array<std::string, 4>{"Quick Add", "Show App", "Hide", "Quit"}));
  ASSERT_TRUE(built->quick_add_accelerator);
  EXPECT_EQ(built->quick_add_accelerator->label, "Ctrl+Shift+N");
  EXPECT_EQ(fixture.app.services.tray, tray);
  EXPECT_TRUE(fixture.app.shell->quick_add_shortcut.registered());
}

TEST_F(TraySetupTest, AHeldShortcutWarnsAndLeavesNoAccelerator) {
  test::TempDir logs;
  init_logging_in(logs.path());
  keys->held_elsewhere.insert("n");
  ASSERT_TRUE(set_up_quick_add_and_tray(fixture.app));
  stop_logging_for_tests();
  ASSERT_TRUE(built);
  EXPECT_FALSE(built->quick_add_accelerator);
  EXPECT_NE(test::read_file(logs.path() / "app.log")
                .find(" WARN Could not register ctrl+shift+n Quick Add shortcut: held by another "
                      "program\n"),
            std::string::npos);
}

TEST_F(TraySetupTest, ATrayFailureFailsSetup) {
  tray_failure = "no tray";
  auto setup = set_up_quick_add_and_tray(fixture.app);
  ASSERT_FALSE(setup);
  EXPECT_EQ(setup.error(), "no tray");
}

TEST_F(TraySetupTest, MenuItemsAndShortcutReachTheWindow) {
  ASSERT_TRUE(set_up_quick_add_and_tray(fixture.app));
  window->visible = false;
  pressed();
  EXPECT_TRUE(window->visible);
  EXPECT_TRUE(window->focused);
  EXPECT_EQ(events, (std::vector<std::string>{"quick-add-requested"}));
  EXPECT_TRUE(fixture.app.shell->quick_add_pending.load());

  choose(TrayItem::Hide);
  EXPECT_FALSE(window->visible);
  choose(TrayItem::ShowApp);
  EXPECT_TRUE(window->visible);
}

TEST_F(TraySetupTest, CloseMinimizesWhileNoTrayHostShowsTheIcon) {
  ASSERT_TRUE(set_up_quick_add_and_tray(fixture.app));
  ASSERT_TRUE(put_main_window_away(fixture.app));
  EXPECT_FALSE(window->visible);
  window->visible = true;
  tray->host = false;
  ASSERT_TRUE(put_main_window_away(fixture.app));
  EXPECT_TRUE(window->visible);
  EXPECT_TRUE(window->minimized);
}

TEST(TraySetupHeadless, WithoutBuildersNothingIsBuilt) {
  test::AppFixture fixture;
  ASSERT_TRUE(set_up_quick_add_and_tray(fixture.app));
  EXPECT_FALSE(fixture.app.services.tray);
  EXPECT_FALSE(fixture.app.services.global_shortcut);
}

}  // namespace
}  // namespace qm
