#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/desktop_entry.h"
#include "util/result.h"

namespace qm {

struct StartupState {
  bool supported = true;
  bool enabled = false;
  std::string message;
};

nlohmann::ordered_json to_json(const StartupState& state);

// The autostart entry and the program it should start.
struct AutostartTarget {
  std::filesystem::path entry;
  std::filesystem::path program;
};

// $XDG_CONFIG_HOME/autostart/<identifier>.desktop
Result<std::filesystem::path> autostart_entry_path();
Result<std::filesystem::path> current_executable();

// No value when the entry does not exist.
Result<std::optional<AutostartEntry>> read_autostart_entry(const std::filesystem::path& entry);

// True when the entry starts exactly `program` (paths are case-sensitive here) and is
// not switched off by Hidden or X-GNOME-Autostart-enabled.
bool autostart_entry_matches(const AutostartEntry& entry, const std::filesystem::path& program);

Status set_launch_at_login(const AutostartTarget& target, bool enabled);
Result<StartupState> launch_at_login_state(const AutostartTarget& target);

// The same for the running program and the user's autostart folder.
Status set_launch_at_login(bool enabled);
Result<StartupState> launch_at_login_state();

// There is no older entry name on Linux; kept for the start-up order.
Status carry_over_launch_at_login();

}  // namespace qm
