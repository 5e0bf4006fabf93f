#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/granted_roots.h"
#include "vault/guarded_write.h"
#include "vault/vault_commands.h"

namespace qm {

using nlohmann::json;

void add_vault_write_commands(CommandTable& table) {
  table.add({"vault_write_text_file",
             RunsOn::Task,
             {{"rootPath", ArgKind::Text},
              {"relativePath", ArgKind::Text},
              {"content", ArgKind::Text},
              {"previousPath", ArgKind::OptionalText},
              {"expectedContentHash", ArgKind::OptionalText}},
             [](AppContext&, const Args& args) -> Result<json> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               auto result = write_task_file(*root, args.text("relativePath"), args.text("content"),
                                             args.optional_text("previousPath"),
                                             args.optional_text("expectedContentHash"));
               if (!result) return fail(result.error());
               return to_json(*result);
             }});
}

}  // namespace qm
