/*
 * Adds the two launch-at-login commands, one reading the setting and one changing it. Both run as
 * tasks and answer with the same JSON state, or with the error text of the step that failed.
 */
#include "app/commands.h"
#include "app/launch_at_login.h"

namespace qm {

void add_startup_commands(CommandTable& table) {
  table.add({"app_startup_state",
             RunsOn::Task,
             {},
             [](AppContext&, const Args&) -> Result<CommandValue> {
               auto state = launch_at_login_state();
               if (!state) return fail(state.error());
               return CommandValue(to_json(*state));
             }});
  table.add({"app_set_startup_enabled",
             RunsOn::Task,
             {{"enabled", ArgKind::Boolean}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               if (auto set = set_launch_at_login(args.boolean("enabled")); !set) {
                 return fail(set.error());
               }
               // Read back instead of echoing the argument, so the page gets the state as it
               // stands after the change.
               auto state = launch_at_login_state();
               if (!state) return fail(state.error());
               return CommandValue(to_json(*state));
             }});
}

}  // namespace qm
