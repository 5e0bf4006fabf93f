/*
 * Runs the commands that open the log folder and the privacy policy through the command table, and
 * reads the fixture's opener to see what each handed over. After a success the opener is set to
 * fail, which shows how its reason is appended to the command's own error text.
 */
#include <gtest/gtest.h>

#include "app/commands.h"
#include "base/log.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(LogCommands, OpenLogFolder) {
  test::AppFixture fixture;
  const auto table = build_command_table();

  stop_logging_for_tests();
  EXPECT_EQ(fixture.call(table, "app_open_log_folder").error(), "The log folder is not available.");

  test::TempDir dir;
  const fs::path logs = dir.path() / "logs";
  init_logging_in(logs);
  // Logging has already started here, so the command itself has to create the folder again before
  // opening it.
  fs::remove_all(logs);
  ASSERT_TRUE(fixture.call(table, "app_open_log_folder"));
  EXPECT_TRUE(fs::is_directory(logs));
  ASSERT_EQ(fixture.opener->calls().size(), 1u);
  EXPECT_EQ(fixture.opener->calls()[0].target, logs.string());

  fixture.opener->set_failure("no file manager");
  EXPECT_EQ(fixture.call(table, "app_open_log_folder").error(),
            "open " + logs.string() + ": no file manager");
  // Logging is process-wide and would otherwise stay pointed at this test's folder in later tests.
  stop_logging_for_tests();
}

TEST(LogCommands, PrivacyPolicyOpensTheBrowser) {
  test::AppFixture fixture;
  const auto table = build_command_table();
  ASSERT_TRUE(fixture.call(table, "app_open_privacy_policy"));
  EXPECT_EQ(fixture.opener->calls().at(0).kind, "url");
  EXPECT_TRUE(fixture.opener->calls().at(0).target.starts_with("https://"));
  fixture.opener->set_failure("no default browser");
  EXPECT_EQ(fixture.call(table, "app_open_privacy_policy").error(),
            "open the system browser: no default browser");
}

}  // namespace
}  // namespace qm
