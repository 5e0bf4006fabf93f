/*
 * Checks how starting at login is switched on, off and read back through a desktop entry in an
 * autostart folder. Most tests call the functions directly with a target inside a temporary
 * folder, so the user's real settings stay untouched. The last test goes through the command table
 * and redirects the config folder with an environment variable instead. The state is read from the
 * file each time, so the tests can write their own entries and see how they are judged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "app/commands.h"
#include "app/launch_at_login.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct LaunchAtLoginTest : ::testing::Test {
  // The folder names hold a space and each character that needs special care in an Exec line:
  // percent, double quote, dollar, backtick and backslash. The paths are only written and
  // compared, so no program has to exist there.
  AutostartTarget target() const {
    return {dir.path() / "autostart" / "raz.adedidirazo.ziro.desktop",
            dir.path() / "My Apps" / "100% \"q\" $x `y` back\\slash" / "quillmark-ai"};
  }
  bool enabled() {
    auto state = launch_at_login_state(target());
    EXPECT_TRUE(state) << state.error();
    // A read error is reported as a test failure and then counts as off, so the caller can go on
    // without touching a missing value.
    return state && state->enabled;
  }
  test::TempDir dir;
};

TEST_F(LaunchAtLoginTest, EnableAndDisableRoundTrip) {
  EXPECT_FALSE(enabled());
  ASSERT_TRUE(set_launch_at_login(target(), true));  // creates the autostart folder
  EXPECT_TRUE(enabled());
  const std::string text = test::read_file(target().entry);
  // Two layers of escaping meet here. A quote in the path becomes \" inside the quoted argument,
  // and the string rules of the file then double the backslash, giving \\". A single backslash
  // ends up as four. The percent sign is doubled because a single one starts a field code.
  EXPECT_NE(text.find("Exec=\"" + (dir.path() / "My Apps").string() +
                      "/100%% \\\\\"q\\\\\" \\\\$x \\\\`y\\\\` back\\\\\\\\slash/quillmark-ai\"\n"),
            std::string::npos)
      << text;
  // The validator is an optional tool, so its check runs only where it is installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    const std::string check = "desktop-file-validate '" + target().entry.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << text;
  }
  ASSERT_TRUE(set_launch_at_login(target(), true));  // again: still one entry, still on
  EXPECT_TRUE(enabled());
  ASSERT_TRUE(set_launch_at_login(target(), false));
  EXPECT_FALSE(fs::exists(target().entry));
  EXPECT_FALSE(enabled());
  EXPECT_TRUE(set_launch_at_login(target(), false));  // nothing to remove
  // The folder has to be empty by now, so a temporary file left over from writing would show up as
  // well as the entry itself.
  for (const auto& item : fs::directory_iterator(target().entry.parent_path())) {
    ADD_FAILURE() << "left behind: " << item.path();
  }
}

TEST_F(LaunchAtLoginTest, OnlyAnExactEnabledEntryForThisProgramCounts) {
  const auto exec = *desktop_exec_for(target().program);
  // Only the case differs from the right value, which catches a comparison that ignores case.
  const std::string upper = [&] {
    std::string s = exec;
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }();
  // Blanks around the value are allowed, but another path, an extra argument, a missing Exec or
  // one of the two off switches makes the entry count as off. The raw path without quoting and
  // escaping does not count either.
  struct Case {
    std::string body;
    bool enabled;
  } cases[] = {
      {"[Desktop Entry]\nExec=" + exec + "\n", true},
      {"[Desktop Entry]\nExec=  " + exec + "  \n", true},
      {"[Desktop Entry]\nExec=" + upper + "\n", false},  // paths are case-sensitive
      {"[Desktop Entry]\nExec=" + target().program.string() + "\n", false},
      {"[Desktop Entry]\nExec=" + exec + " --hidden\n", false},
      {"[Desktop Entry]\nExec=\"/other/copy/quillmark-ai\"\n", false},
      {"[Desktop Entry]\nExec=" + exec + "\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=" + exec + "\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nName=x\n", false},
  };
  for (const auto& c : cases) {
    test::write_file(target().entry, c.body);
    EXPECT_EQ(enabled(), c.enabled) << c.body;
  }
  // Turning on replaces a foreign or switched-off entry.
  ASSERT_TRUE(set_launch_at_login(target(), true));
  EXPECT_TRUE(enabled());
}

TEST_F(LaunchAtLoginTest, ReadAndWriteFailuresAreReported) {
  fs::create_directories(target().entry);  // a folder where the file belongs
  auto state = launch_at_login_state(target());
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error().rfind("read the autostart entry: ", 0), 0u) << state.error();
  // Switching off must fail here and not delete the folder. A plain filesystem remove would
  // succeed, because the folder is empty.
  auto off = set_launch_at_login(target(), false);
  ASSERT_FALSE(off);
  // Clears the way so that a regular file can be written at the same path.
  fs::remove(target().entry);

  test::write_file(target().entry, "not a desktop entry\n");
  // A file that can be read but has no [Desktop Entry] group is an error and not simply off,
  // unlike an entry that only lacks its Exec line.
  state = launch_at_login_state(target());
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error(), "read the autostart entry: the file has no [Desktop Entry] group");

  AutostartTarget bad = target();
  // Desktop entries are read line by line, so a line break in the path could end the Exec value
  // early. Such a path is refused.
  bad.program = "/opt/line\nbreak/quillmark-ai";
  auto on = set_launch_at_login(bad, true);
  ASSERT_FALSE(on);
  EXPECT_EQ(on.error(),
            "resolve current executable for startup: the program's path holds a line break or "
            "control character");
}

TEST_F(LaunchAtLoginTest, UnwritableFolderFailsWithoutLeftovers) {
  // Permission bits do not stop root, so the write would succeed and the test would fail for the
  // wrong reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  fs::create_directories(target().entry.parent_path());
  ::chmod(target().entry.parent_path().c_str(), 0500);
  auto on = set_launch_at_login(target(), true);
  ::chmod(target().entry.parent_path().c_str(), 0700);
  // Checked only after the permissions are restored, because a failed assertion leaves the test at
  // once and the folder would stay locked during cleanup.
  ASSERT_FALSE(on);
  EXPECT_EQ(on.error().rfind("write the autostart entry: ", 0), 0u) << on.error();
}

TEST_F(LaunchAtLoginTest, CommandsUseTheConfigFolderAndTheRunningProgram) {
  // The command has no target argument, so this variable is what keeps the entry inside the
  // temporary folder and away from the real configuration.
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  test::AppFixture fixture;
  const auto table = build_command_table();
  auto on = fixture.call(table, "app_set_startup_enabled", {{"enabled", true}});
  ASSERT_TRUE(on) << on.error();
  // The keys come out in alphabetical order because nlohmann's plain json type sorts them.
  EXPECT_EQ(on->dump(), R"({"enabled":true,"message":"","supported":true})");
  const auto entry = dir.path() / "autostart" / "raz.adedidirazo.ziro.desktop";
  ASSERT_TRUE(fs::exists(entry));
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    const std::string check = "desktop-file-validate '" + entry.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << test::read_file(entry);
  }
  auto state = fixture.call(table, "app_startup_state");
  EXPECT_EQ((*state)["enabled"], true);
  auto off = fixture.call(table, "app_set_startup_enabled", {{"enabled", false}});
  EXPECT_EQ((*off)["enabled"], false);
  // The string "true" is not converted. It is refused with an error that names the argument, and
  // the check below shows that no entry was created.
  auto wrong = fixture.call(table, "app_set_startup_enabled", {{"enabled", "true"}});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(),
            "invalid args `enabled` for command `app_set_startup_enabled`: invalid type: string, "
            "expected a boolean");
  EXPECT_FALSE(fs::exists(entry));
  // With no entry present, carrying over still has to report success.
  EXPECT_TRUE(carry_over_launch_at_login());
}

}  // namespace
}  // namespace qm
