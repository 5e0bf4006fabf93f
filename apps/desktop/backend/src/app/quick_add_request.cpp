/*
 * Holds a Quick Add request as one atomic flag until the page collects it.
 */
#include "app/quick_add_request.h"

#include "app/shell_state.h"

namespace qm {

void request_quick_add(AppContext& app, const std::function<void()>& show_main_window) {
  // Set before the event goes out, so a page that reacts at once finds it.
  app.shell->quick_add_pending.store(true);
  if (show_main_window) show_main_window();
  if (app.emit) app.emit("quick-add-requested", nullptr);
}

bool consume_quick_add_request(AppContext& app) {
  return app.shell->quick_add_pending.exchange(false);
}

}  // namespace qm
