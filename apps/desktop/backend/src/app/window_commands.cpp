/*
 * Implements the page's window commands and registers them, all to run on the UI thread.
 * Minimizing, maximizing and dragging first look up the main window and fail if it is absent.
 * Closing and quitting go through the shared window functions instead, so they follow the same
 * paths as the rest of the program. Commands with nothing to report answer null.
 */
#include "app/commands.h"
#include "app/main_window.h"
#include "app/window_state.h"

namespace qm {

namespace {

using nlohmann::json;

// The window whose page made the call: there is only "main".
Result<std::shared_ptr<platform::MainWindow>> calling_window(AppContext& app) {
  if (!app.services.main_window) return fail("window not found: main");
  // Hands out shared ownership, so the window object stays alive until the command is done with
  // it.
  return app.services.main_window;
}

Result<CommandValue> minimize(AppContext& app, const Args&) {
  auto window = calling_window(app);
  if (!window) return fail(window.error());
  if (auto done = (*window)->minimize(); !done) return fail(done.error());
  return nullptr;
}

Result<CommandValue> toggle_maximize(AppContext& app, const Args&) {
  auto window = calling_window(app);
  if (!window) return fail(window.error());
  auto maximized = (*window)->is_maximized();
  if (!maximized) return fail(maximized.error());
  if (auto done = (*window)->set_maximized(!*maximized); !done) return fail(done.error());
  // The new state, derived from the one read before the change and not queried again: a maximized
  // window is restored and the answer is false.
  return !*maximized;
}

Result<CommandValue> window_maximized(AppContext& app, const Args&) {
  auto window = calling_window(app);
  if (!window) return fail(window.error());
  auto maximized = (*window)->is_maximized();
  if (!maximized) return fail(maximized.error());
  return *maximized;
}

Result<CommandValue> start_drag(AppContext& app, const Args&) {
  auto window = calling_window(app);
  if (!window) return fail(window.error());
  if (auto done = (*window)->start_drag(); !done) return fail(done.error());
  return nullptr;
}

Result<CommandValue> close_window(AppContext& app, const Args&) {
  if (auto hidden = put_main_window_away(app); !hidden) return fail(hidden.error());
  return nullptr;
}

// No window counts as not visible, so this answers false where the other queries would fail.
Result<CommandValue> window_visible(AppContext& app, const Args&) {
  return app.services.main_window && app.services.main_window->is_visible();
}

Result<CommandValue> quit(AppContext& app, const Args&) {
  // Saved before the exit is requested, while the window can still be asked for its geometry. With
  // no exit handler set, the command saves and still succeeds.
  save_main_window_state(app);
  if (app.exit_app) app.exit_app(0);
  return nullptr;
}

}  // namespace

void add_window_commands(CommandTable& table) {
  table.add({"app_minimize_window", RunsOn::Ui, {}, minimize});
  table.add({"app_toggle_maximize_window", RunsOn::Ui, {}, toggle_maximize});
  table.add({"app_window_maximized", RunsOn::Ui, {}, window_maximized});
  table.add({"app_start_window_drag", RunsOn::Ui, {}, start_drag});
  table.add({"app_close_window", RunsOn::Ui, {}, close_window});
  table.add({"app_window_visible", RunsOn::Ui, {}, window_visible});
  // The page applies its opacity through its own styles; the number is only checked.
  table.add({"app_set_window_opacity",
             RunsOn::Ui,
             {{"opacity", ArgKind::Number}},
             [](AppContext&, const Args&) -> Result<CommandValue> { return nullptr; }});
  table.add({"app_quit", RunsOn::Ui, {}, quit});
}

}  // namespace qm
