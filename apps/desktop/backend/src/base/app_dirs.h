#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"

namespace qm {

// The package family name of a packaged install. A Linux install never has one;
// tests may set it to exercise the packaged folder rules.
std::optional<std::string> package_family_name();
void set_package_family_name_for_tests(std::optional<std::string> name);

// Per-user folders, computed from the XDG base-directory variables; never created here.
Result<std::filesystem::path> app_data_dir();    // $XDG_DATA_HOME/<identifier>
Result<std::filesystem::path> app_log_dir();     // app data folder / "logs"
Result<std::filesystem::path> backups_dir();     // app data folder / "Backups"
Result<std::filesystem::path> app_config_dir();  // $XDG_CONFIG_HOME/<identifier>

// The base folder named by `variable` (absolute values only) or `$HOME/fallback`.
Result<std::filesystem::path> xdg_base_dir(const char* variable, const char* home_fallback);

}  // namespace qm
