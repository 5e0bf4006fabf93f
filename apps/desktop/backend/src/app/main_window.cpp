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

void on_main_window_close_requested(AppContext& app) {
  save_main_window_state(app);
  (void)hide_main_window(app);
}

}  // namespace qm
