/*
 * Checks how the main window's geometry moves between the window and its state file, and how the
 * window commands answer. Saving reads the window and writes JSON; restoring parses that file and
 * applies it, or falls back to a centred default size. The fixture points the config folder at a
 * temporary one and gives the app a fake window, whose fields set the starting state and whose
 * `calls` list records what was asked of it, in order. The test shares ownership of that window,
 * so it can still inspect it after the app has let go.
 */
#include "app/window_state.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/main_window.h"
#include "base/command_table.h"
#include "platform/fake/fake_main_window.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WindowStateTest : public ::testing::Test {
 protected:
  WindowStateTest() : config_home_("XDG_CONFIG_HOME", (dir_.path() / "config").c_str()) {
    window_ = std::make_shared<platform::FakeMainWindow>();
    fixture_.app.services.main_window = window_;
  }
  // Spelled out here rather than taken from window_state_path(), so that the function itself can
  // be checked against it.
  fs::path state_file() const {
    return dir_.path() / "config" / "raz.adedidirazo.ziro" / "window-state.json";
  }

  // Must stay ahead of config_home_: members are initialized in declaration order, and the
  // variable's value is built from this path. The app fixture follows, so it is constructed with
  // the variable already set.
  test::TempDir dir_;
  test::ScopedEnv config_home_;
  test::AppFixture fixture_;
  std::shared_ptr<platform::FakeMainWindow> window_;
};

TEST_F(WindowStateTest, SaveCreatesTheFolderAndWritesCompactJson) {
  // Only the position is set; the 826 x 574 expected below is the fake's own starting size.
  window_->x = 120;
  window_->y = 80;
  save_main_window_state(fixture_.app);
  EXPECT_EQ(test::read_file(state_file()), R"({"x":120,"y":80,"width":826,"height":574})");
  EXPECT_EQ(window_state_path(), state_file());
  for (const auto& entry : fs::directory_iterator(state_file().parent_path())) {
    EXPECT_EQ(entry.path().filename(), "window-state.json");  // no temporary file left
  }
}

TEST_F(WindowStateTest, SaveSkipsMaximizedMinimizedAndTinyWindows) {
  // This text is not a valid state, so any write would show. Each save below is refused for one
  // reason alone, because the previous condition is undone first: maximized, then a position
  // beyond the -30000 limit, then a width of 150 under the minimum of 200.
  test::write_file(state_file(), "previous");
  window_->maximized = true;
  save_main_window_state(fixture_.app);
  window_->maximized = false;
  window_->x = window_->y = -32000;
  save_main_window_state(fixture_.app);
  window_->x = window_->y = 0;
  window_->width = 150;
  save_main_window_state(fixture_.app);
  EXPECT_EQ(test::read_file(state_file()), "previous");
}

TEST_F(WindowStateTest, RestoreAppliesOverlappingGeometry) {
  test::write_file(state_file(), R"({"x":300,"y":200,"width":900,"height":640})");
  restore_main_window_state(fixture_.app);
  // Comparing the whole list also fixes the order, size before position, and shows that no
  // centring follows.
  EXPECT_EQ(window_->calls,
            (std::vector<std::string>{"set_inner_size 900x640", "set_outer_position 300,200"}));
}

TEST_F(WindowStateTest, RestoreFallsBackToTheCentredDefault) {
  // The first window spans -2000 to -1100 and ends left of the monitor. The others fail on
  // touching edges, on size limits or as broken JSON, and all must end in the same default.
  const char* unusable[] = {
      R"({"x":-2000,"y":200,"width":900,"height":640})",  // monitor since removed
      R"({"x":1920,"y":0,"width":900,"height":640})",     // touches the right edge only
      R"({"x":0,"y":0,"width":-5,"height":640})",
      R"({"x":0,"y":0,"width":99999,"height":640})",
      "{",
  };
  for (const char* text : unusable) {
    window_->calls.clear();
    test::write_file(state_file(), text);
    restore_main_window_state(fixture_.app);
    // 994x691 is the default size for a 1920 x 1040 work area at scale 1.
    EXPECT_EQ(window_->calls,
              (std::vector<std::string>{"set_logical_inner_size 994x691", "center"}))
        << text;
  }
  // A missing file takes the same path as an unusable one.
  window_->calls.clear();
  fs::remove(state_file());
  restore_main_window_state(fixture_.app);
  EXPECT_EQ(window_->calls, (std::vector<std::string>{"set_logical_inner_size 994x691", "center"}));
}

TEST_F(WindowStateTest, RestoreLeavesTheWindowWithoutAMonitor) {
  // Without a monitor there is no work area to derive a default from, so not even centring is
  // attempted.
  window_->monitor.reset();
  restore_main_window_state(fixture_.app);
  EXPECT_TRUE(window_->calls.empty());
}

TEST_F(WindowStateTest, NothingHappensWithoutAConfigFolderOrWindow) {
  // Both variables have to go, because the config folder otherwise falls back to one under HOME.
  test::ScopedEnv no_config("XDG_CONFIG_HOME", nullptr);
  test::ScopedEnv no_home("HOME", nullptr);
  EXPECT_FALSE(window_state_path());
  save_main_window_state(fixture_.app);
  // From here on the window is missing too, and both calls must return without using the null
  // pointer.
  fixture_.app.services.main_window.reset();
  restore_main_window_state(fixture_.app);
  save_main_window_state(fixture_.app);
  EXPECT_FALSE(fs::exists(state_file()));
}

TEST_F(WindowStateTest, CloseRequestSavesAndHides) {
  on_main_window_close_requested(fixture_.app);
  EXPECT_TRUE(fs::exists(state_file()));
  EXPECT_FALSE(window_->visible);
}

TEST_F(WindowStateTest, ShowMainWindowRunsEveryStepInOrder) {
  window_->visible = false;
  window_->minimized = true;
  show_main_window(fixture_.app);
  EXPECT_EQ(window_->calls, (std::vector<std::string>{"unminimize", "show", "focus"}));
  fixture_.app.services.main_window.reset();
  show_main_window(fixture_.app);  // no window: nothing to do
}

TEST_F(WindowStateTest, WindowCommands) {
  const CommandTable table = build_command_table();
  auto call = [&](const char* name, const json& args = json::object()) {
    return fixture_.call(table, name, args);
  };
  EXPECT_EQ(call("app_window_visible").value(), true);
  EXPECT_EQ(call("app_window_maximized").value(), false);
  EXPECT_EQ(call("app_toggle_maximize_window").value(), true);
  EXPECT_TRUE(window_->maximized);
  EXPECT_EQ(call("app_toggle_maximize_window").value(), false);
  // A command with nothing to report answers JSON null, which is what comparing with nullptr
  // checks; a failure would carry an error instead.
  EXPECT_EQ(call("app_minimize_window").value(), nullptr);
  EXPECT_TRUE(window_->minimized);
  EXPECT_EQ(call("app_start_window_drag").value(), nullptr);
  EXPECT_TRUE(window_->drag_started);
  EXPECT_EQ(call("app_set_window_opacity", {{"opacity", 0.4}}).value(), nullptr);
  // The string "0.4" is refused, not converted to a number.
  EXPECT_TRUE(call("app_set_window_opacity", {{"opacity", "0.4"}})
                  .error()
                  .starts_with("invalid args `opacity` for command `app_set_window_opacity`: "));

  // Hiding through the command does not save the geometry.
  EXPECT_EQ(call("app_close_window").value(), nullptr);
  EXPECT_FALSE(window_->visible);
  EXPECT_FALSE(fs::exists(state_file()));
  EXPECT_EQ(call("app_window_visible").value(), false);
  window_->fail_hide = "the window is gone";
  EXPECT_EQ(call("app_close_window").error(), "hide main window: the window is gone");

  // Starts at -1 so that a 0 afterwards proves the exit hook ran.
  int exit_code = -1;
  fixture_.app.exit_app = [&](int code) { exit_code = code; };
  EXPECT_EQ(call("app_quit").value(), nullptr);
  EXPECT_EQ(exit_code, 0);
  // The file was still absent after the hide above, so quitting saves the geometry even while the
  // window is hidden.
  EXPECT_TRUE(fs::exists(state_file()));

  // With no window, asking for visibility and closing still succeed, while minimizing reports an
  // error.
  fixture_.app.services.main_window.reset();
  EXPECT_EQ(call("app_window_visible").value(), false);
  EXPECT_EQ(call("app_close_window").value(), nullptr);
  EXPECT_EQ(call("app_minimize_window").error(), "window not found: main");
}

}  // namespace
}  // namespace qm
