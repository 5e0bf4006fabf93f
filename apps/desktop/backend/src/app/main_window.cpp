/*
 * Shows the main window and puts it away again. The window is looked up in the app's services on
 * each call, and showing or hiding without one does nothing.
 */
#include "app/main_window.h"

#include "app/window_state.h"

namespace qm {

void show_main_window(AppContext& app) {
  const auto window = app.services.main_window;
  if (!window) return;
  window->unminimize();
  window->show();
  window->focus();
}

Status hide_main_window(AppContext& app) {
  const auto window = app.services.main_window;
  if (!window) return ok();
  if (auto hidden = window->hide(); !hidden) return fail("hide main window: " + hidden.error());
  return ok();
}

Status put_main_window_away(AppContext& app) {
  const auto window = app.services.main_window;
  const auto tray = app.services.tray;
  if (!window || !tray || tray->host_available()) return hide_main_window(app);
  // A failed minimize carries the same prefix as a failed hide, so callers see one kind of message
  // for both.
  if (auto minimized = window->minimize(); !minimized) {
    return fail("hide main window: " + minimized.error());
  }
  return ok();
}

void on_main_window_close_requested(AppContext& app) {
  save_main_window_state(app);
  (void)put_main_window_away(app);
}

}  // namespace qm
