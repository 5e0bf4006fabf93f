/*
 * Adds the commands the page uses for Quick Add: tray labels, choosing and querying the shortcut,
 * and picking up a pending request. All of them run on the UI thread and answer before the
 * dispatch returns. The shortcut and the pending flag live in the shell state, so the handlers
 * here keep nothing themselves.
 */
#include "app/commands.h"
#include "app/quick_add_request.h"
#include "app/shell_state.h"
#include "app/tray_menu.h"
#include "util/quoted_input.h"

namespace qm {

namespace {

constexpr std::string_view kNeedsDesktop = "This command needs the desktop window.";

Result<CommandValue> set_shortcut(AppContext& app, const std::string& choice) {
  // Without the shortcut service nothing can be changed, so even "off" ends in an error here.
  if (!app.services.global_shortcut) {
    // Checked first so a bad choice reads the same everywhere.
    if (!find_shortcut_choice(choice) && choice != kShortcutOff) {
      return fail("Unknown Quick Add shortcut: " + quoted_input(choice));
    }
    return fail(std::string(kNeedsDesktop));
  }
  // The tray may be null; the change then goes ahead without updating an accelerator text.
  auto state = app.shell->quick_add_shortcut.change(choice, *app.services.global_shortcut,
                                                    app.services.tray.get());
  if (!state) return fail(state.error());
  return CommandValue(to_json(*state));
}

}  // namespace

void add_quick_add_commands(CommandTable& table) {
  table.add({"app_set_tray_labels",
             RunsOn::Ui,
             {{"labels", ArgKind::TrayLabels}},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               // Having no tray counts as success, so the page can send its labels without knowing
               // whether one exists.
               if (!app.services.tray) return nullptr;
               if (auto set = apply_tray_labels(*app.services.tray, args.tray_labels("labels"));
                   !set) {
                 return fail(set.error());
               }
               return nullptr;
             }});
  table.add({"app_set_quick_add_shortcut",
             RunsOn::Ui,
             {{"choice", ArgKind::Text}},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               return set_shortcut(app, args.text("choice"));
             }});
  table.add({"app_quick_add_shortcut_state",
             RunsOn::Ui,
             {},
             [](AppContext& app, const Args&) -> Result<CommandValue> {
               return CommandValue(to_json(app.shell->quick_add_shortcut.state()));
             }});
  table.add({"app_consume_quick_add_request",
             RunsOn::Ui,
             {},
             [](AppContext& app, const Args&) -> Result<CommandValue> {
               // True at most once per request, because asking also clears the flag.
               return consume_quick_add_request(app);
             }});
}

}  // namespace qm
