#include <gtest/gtest.h>

#include "base/app_dirs.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(AppDirs, XdgTable) {
  struct Case {
    const char* home;
    const char* data_home;
    std::string data, logs;
  };
  const Case cases[] = {
      {"/home/u", "/xdg/data", "/xdg/data/raz.adedidirazo.ziro",
       "/xdg/data/raz.adedidirazo.ziro/logs"},
      {"/home/u", nullptr, "/home/u/.local/share/raz.adedidirazo.ziro",
       "/home/u/.local/share/raz.adedidirazo.ziro/logs"},
      {"/home/u", "relative/data", "/home/u/.local/share/raz.adedidirazo.ziro",
       "/home/u/.local/share/raz.adedidirazo.ziro/logs"},
      {"/home/u", "", "/home/u/.local/share/raz.adedidirazo.ziro",
       "/home/u/.local/share/raz.adedidirazo.ziro/logs"},
  };
  for (const auto& c : cases) {
    test::ScopedEnv home("HOME", c.home);
    test::ScopedEnv data("XDG_DATA_HOME", c.data_home);
    EXPECT_EQ(app_data_dir().value(), c.data);
    EXPECT_EQ(app_log_dir().value(), c.logs);
    EXPECT_EQ(backups_dir().value(), c.data + "/Backups");
  }
}

TEST(AppDirs, NoUsableHome) {
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    test::ScopedEnv h("HOME", home);
    test::ScopedEnv data("XDG_DATA_HOME", nullptr);
    auto data_dir = app_data_dir();
    ASSERT_FALSE(data_dir);
    EXPECT_TRUE(data_dir.error().starts_with("find the app data folder: ")) << data_dir.error();
    EXPECT_TRUE(app_log_dir().error().starts_with("find the log folder: "));
    EXPECT_EQ(backups_dir().error(), data_dir.error());
  }
  // An absolute XDG value still works without a home.
  test::ScopedEnv h("HOME", nullptr);
  test::ScopedEnv data("XDG_DATA_HOME", "/d");
  EXPECT_EQ(app_data_dir().value(), "/d/raz.adedidirazo.ziro");
}

TEST(AppDirs, PackagedRunUsesLocalAppData) {
  set_package_family_name_for_tests("Family_x");
  {
    test::ScopedEnv local("LOCALAPPDATA", "/lad");
    EXPECT_EQ(app_data_dir().value(), "/lad/Packages/Family_x/LocalState");
    EXPECT_EQ(app_log_dir().value(), "/lad/Packages/Family_x/LocalState/logs");
  }
  {
    test::ScopedEnv local("LOCALAPPDATA", nullptr);
    EXPECT_EQ(app_data_dir().error(), "find the app data folder: LOCALAPPDATA is not set");
    EXPECT_EQ(app_log_dir().error(), "find the app data folder: LOCALAPPDATA is not set");
  }
  set_package_family_name_for_tests(std::nullopt);
  EXPECT_FALSE(package_family_name());
}

}  // namespace
}  // namespace qm
