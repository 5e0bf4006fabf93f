#pragma once

#include "platform/app_context.h"
#include "platform/tray.h"
#include "util/result.h"

namespace qm {

// Setup-hook steps: register the default Quick Add shortcut (a failure only warns), then
// build the tray with its four items; a tray failure fails setup. Nothing happens when
// the program has no builders (headless).
Status set_up_quick_add_and_tray(AppContext& app);

// The tray menu's handler (UI thread).
void on_tray_menu_event(AppContext& app, platform::TrayItem item);

// Tray Quit: geometry, app-quit-requested, and the 4-second watchdog; once per process.
void request_tray_quit(AppContext& app);

}  // namespace qm
