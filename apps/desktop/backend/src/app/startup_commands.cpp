#include "app/commands.h"
#include "app/launch_at_login.h"

namespace qm {

void add_startup_commands(CommandTable& table) {
  table.add({"app_startup_state",
             RunsOn::Task,
             {},
             [](AppContext&, const Args&) -> Result<nlohmann::json> {
               auto state = launch_at_login_state();
               if (!state) return fail(state.error());
               return nlohmann::json(to_json(*state));
             }});
  table.add({"app_set_startup_enabled",
             RunsOn::Task,
             {{"enabled", ArgKind::Boolean}},
             [](AppContext&, const Args& args) -> Result<nlohmann::json> {
               if (auto set = set_launch_at_login(args.boolean("enabled")); !set) {
                 return fail(set.error());
               }
               auto state = launch_at_login_state();
               if (!state) return fail(state.error());
               return nlohmann::json(to_json(*state));
             }});
}

}  // namespace qm
