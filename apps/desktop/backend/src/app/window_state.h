#pragma once

#include <filesystem>
#include <optional>

#include "platform/app_context.h"

namespace qm {

// window-state.json in the app config folder; nothing when that folder is unknown.
std::optional<std::filesystem::path> window_state_path();

// Saves the main window's normal geometry; silent on every failure. UI thread.
void save_main_window_state(AppContext& app);

// Applies the saved geometry when it overlaps a monitor, otherwise the default size
// centred on the window's monitor; silent on every failure. UI thread.
void restore_main_window_state(AppContext& app);

}  // namespace qm
