/*
 * Registers three commands that find, pick and take on vault roots. Each handler calls one vault
 * function, passes a failure on as the command's error and otherwise answers with JSON; only the
 * folder choice has a third outcome, null.
 */
#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/choose_root.h"
#include "vault/default_roots.h"
#include "vault/granted_roots.h"
#include "vault/vault_commands.h"

namespace qm {

using nlohmann::json;

void add_vault_root_commands(CommandTable& table) {
  table.add({"vault_default_root", RunsOn::Task, {}, [](AppContext&, const Args&) -> Result<CommandValue> {
               auto root = default_vault_root();
               if (!root) return fail(root.error());
               return json(root->string());
             }});
  table.add({"vault_choose_root",
             RunsOn::Task,
             {{"title", ArgKind::Text}, {"startAt", ArgKind::OptionalText}},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               auto chosen = choose_vault_root(*app.services.folder_picker, args.text("title"),
                                               args.optional_text("startAt"));
               if (!chosen) return fail(chosen.error());
               // The result has two layers: the outer one holds an error, the inner one may be
               // empty although nothing failed. An empty inner value is answered as null, so the
               // caller can tell "no folder" from a failure.
               if (!*chosen) return nullptr;
               return json(**chosen);
             }});
  table.add({"vault_adopt_roots",
             RunsOn::Task,
             {{"paths", ArgKind::TextList}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto adopted = granted_roots().adopt(args.texts("paths"));
               if (!adopted) return fail(adopted.error());
               return json(*adopted);
             }});
}

}  // namespace qm
