/*
 * Connects the global shortcut and the tray menu to the window, Quick Add and quit flows. The
 * shortcut comes first, because the tray shows its key combination only if registration succeeded.
 * Both callbacks hold a reference to the application context, which must outlive them.
 */
#include "app/tray_setup.h"

#include "app/shell_state.h"

#include "app/main_window.h"
#include "app/quick_add_request.h"
#include "app/quit_request.h"
#include "app/tray_menu.h"
#include "app/window_state.h"

namespace qm {

Status set_up_quick_add_and_tray(AppContext& app) {
  bool registered = false;
  // Each builder is optional on its own: without a shortcut builder the tray is still built, with
  // no accelerator shown.
  if (app.services.make_global_shortcut) {
    app.services.global_shortcut = app.services.make_global_shortcut(
        [&app] { request_quick_add(app, [&app] { show_main_window(app); }); });
    registered = app.shell->quick_add_shortcut.register_default(*app.services.global_shortcut);
  }
  if (!app.services.make_tray) return ok();
  platform::TraySpec spec;
  spec.tooltip = std::string(kTrayTooltip);
  for (std::size_t i = 0; i < kTrayItems.size(); ++i) {
    spec.labels[i] = std::string(kTrayItems[i].text);
  }
  if (registered) spec.quick_add_accelerator = key_combo(kShortcutChoices[0]);
  auto tray = app.services.make_tray(
      spec, [&app](platform::TrayItem item) { on_tray_menu_event(app, item); });
  if (!tray) return fail(tray.error());
  app.services.tray = *tray;
  return ok();
}

void on_tray_menu_event(AppContext& app, platform::TrayItem item) {
  switch (item) {
    case platform::TrayItem::QuickAdd:
      request_quick_add(app, [&app] { show_main_window(app); });
      break;
    case platform::TrayItem::ShowApp:
      show_main_window(app);
      break;
    case platform::TrayItem::Hide:
      (void)hide_main_window(app);
      break;
    case platform::TrayItem::Quit:
      request_tray_quit(app);
      break;
  }
}

void request_tray_quit(AppContext& app) {
  QuitSteps steps;
  steps.save_window_state = [&app] { save_main_window_state(app); };
  steps.send_quit_event = [&app] {
    // False tells the quit flow that the page was not asked; true means the event was emitted, not
    // that the page has handled it.
    if (!app.emit || !app.services.main_window) return false;
    app.emit("app-quit-requested", nullptr);
    return true;
  };
  steps.exit_process = exit_process_now;
  request_quit(app.shell->quit_requested, steps);
}

}  // namespace qm
