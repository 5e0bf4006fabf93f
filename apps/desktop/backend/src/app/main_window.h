#pragma once

#include "platform/app_context.h"
#include "util/result.h"

namespace qm {

// Un-minimizes, shows and focuses the main window; each step runs even when one before
// it failed. Nothing happens when there is no main window. UI thread.
void show_main_window(AppContext& app);

// Hides the main window; no window counts as success. "hide main window: {error}".
Status hide_main_window(AppContext& app);

// Hides the main window to the tray; while no tray host shows the icon it minimizes it
// instead, so the window never becomes unreachable. "hide main window: {error}".
Status put_main_window_away(AppContext& app);

// A close request of the main window: save the geometry, then hide instead of closing.
void on_main_window_close_requested(AppContext& app);

}  // namespace qm
