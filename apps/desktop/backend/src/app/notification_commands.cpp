/*
 * Adds the command with which the page shows a notification, passing its title and body to the
 * reminders object in the shell state.
 */
#include "app/commands.h"
#include "app/shell_state.h"

namespace qm {

void add_notification_commands(CommandTable& table) {
  table.add({"app_show_notification",
             RunsOn::Task,
             {{"title", ArgKind::Text}, {"body", ArgKind::Text}},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               if (!app.services.notifier) {
                 return fail("show reminder notification: no notification service");
               }
               auto shown = app.shell->reminders.show(*app.services.notifier, args.text("title"),
                                                      args.text("body"));
               if (!shown) return fail(shown.error());
               // The answer is true or an error, never false.
               return true;
             }});
}

}  // namespace qm
