/*
 * Registers the command that starts watching a task folder. The root from the page is resolved
 * first; the watcher's callback then hands each change over to the UI, where the event is emitted.
 */
#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/granted_roots.h"
#include "vault/vault_commands.h"
#include "vault/watcher_slot.h"

namespace qm {

using nlohmann::json;

void add_vault_watch_commands(CommandTable& table) {
  table.add({"vault_watch",
             RunsOn::Task,
             {{"rootPath", ArgKind::Text}},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               AppContext* context = &app;  // one per process, outlives every watcher
               auto started = start_vault_watcher(*root, [context] {
                 // Runs on the watcher's thread, hence the post. `context` is captured by value
                 // because the callback outlives this handler.
                 context->post_to_ui([context] { context->emit("vault-changed", nullptr); });
               });
               if (!started) return fail(started.error());
               return nullptr;
             }});
}

}  // namespace qm
