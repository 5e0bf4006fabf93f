/*
 * Gives each vault test a home folder of its own and runs commands by name against it. Members are
 * declared in the order they depend on each other: the temporary home, the environment variables
 * that point into it, then the command table and the application fixture, which are thus built
 * with those variables set and destroyed before them. The constructor then installs the scripted
 * picker and grants the root, so a test can call commands at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/commands.h"
#include "base/command_table.h"
#include "platform/fake/scripted_folder_picker.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"
#include "vault/granted_roots.h"

namespace qm::test {

// A private HOME with a granted task folder `root` (not created) and the command table.
class VaultTest : public ::testing::Test {
 protected:
  VaultTest()
      : home_env_("HOME", home_.path().c_str()),
        config_env_("XDG_CONFIG_HOME", (home_.path() / ".config").c_str()),
        data_env_("XDG_DATA_HOME", (home_.path() / ".local/share").c_str()) {
    picker = std::make_shared<platform::ScriptedFolderPicker>();
    fixture.app.services.folder_picker = picker;
    roots_file = home_.path() / "data" / "vault-roots.json";
    load_vault_roots(roots_file);
    root = home_.path() / "vault";
    // The grant is made while the folder does not exist yet. EXPECT is used because ASSERT cannot
    // return from a constructor.
    EXPECT_TRUE(granted_roots().grant_chosen(root).has_value());
  }

  // A default argument arrives as JSON null and is sent as an empty object.
  Result<nlohmann::json> call(std::string_view name, const nlohmann::json& args = {}) {
    return fixture.call(table, name, args.is_null() ? nlohmann::json::object() : args);
  }

  // Writes through the command with the granted root.
  Result<nlohmann::json> write(const std::string& relative, const std::string& content,
                               nlohmann::json previous = nullptr,
                               nlohmann::json expected = nullptr) {
    // Both optional values are always sent, as JSON null when the caller leaves them out.
    return call("vault_write_text_file", {{"rootPath", root.string()},
                                          {"relativePath", relative},
                                          {"content", content},
                                          {"previousPath", previous},
                                          {"expectedContentHash", expected}});
  }

  const std::filesystem::path& home() const { return home_.path(); }

 private:
  TempDir home_;
  ScopedEnv home_env_;
  ScopedEnv config_env_;
  ScopedEnv data_env_;

 protected:
  CommandTable table = build_command_table();
  AppFixture fixture;
  std::shared_ptr<platform::ScriptedFolderPicker> picker;
  std::filesystem::path roots_file;
  std::filesystem::path root;
};

}  // namespace qm::test
