#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/commands.h"
#include "app/desktop_entry.h"
#include "base/program_file.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"
#include "updater/install_target.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Puts a copy of `file` (same bytes and mode) in its place, as an update, a package upgrade
// or a rebuild does while the program runs.
void replace_with_copy(const fs::path& file) {
  const fs::path copy = file.parent_path() / ("." + file.filename().string() + ".replacing");
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::status(file).permissions());
  ASSERT_EQ(::rename(copy.c_str(), file.c_str()), 0) << file;
}

// The test program's own file is replaced while it runs; the kernel then names it
// "<path> (deleted)". Start at login and the update check still use the program's path.
TEST(ProgramFile, IsThePathStartedFromAfterTheFileWasReplaced) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  ASSERT_FALSE(error) << error.message();
  ASSERT_TRUE(self.is_absolute() && fs::is_regular_file(self)) << self;
  replace_with_copy(self);
  ASSERT_EQ(fs::read_symlink("/proc/self/exe").string(), self.string() + " (deleted)");

  auto file = program_file();
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(*file, self);

  // The update check answers for this file.
  const auto running = updater::running_program();
  EXPECT_EQ(running.executable, self);
  if (::geteuid() != 0) {
    auto target = updater::install_target_of(running);
    ASSERT_TRUE(target) << target.error();
    EXPECT_EQ(target->path, self);
  }

  // The autostart entry names the program's path.
  test::TempDir dir;
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  test::AppFixture fixture;
  const auto table = build_command_table();
  auto on = fixture.call(table, "app_set_startup_enabled", {{"enabled", true}});
  ASSERT_TRUE(on) << on.error();
  EXPECT_EQ((*on)["enabled"], true);
  const std::string entry =
      test::read_file(dir.path() / "autostart" / "raz.adedidirazo.ziro.desktop");
  EXPECT_NE(entry.find("\nExec=" + *desktop_exec_for(self) + "\n"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("(deleted)"), std::string::npos) << entry;
  EXPECT_EQ((*fixture.call(table, "app_startup_state"))["enabled"], true);
}

}  // namespace
}  // namespace qm
