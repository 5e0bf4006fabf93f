/*
 * Registers the command that saves one text file in a task folder. Control runs from resolving the
 * root, through the size check, to write_task_file, and the first step that fails ends the command
 * with its error.
 */
#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/granted_roots.h"
#include "vault/guarded_write.h"
#include "vault/vault_commands.h"
#include "vault/write_limits.h"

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
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               const std::string relative = args.text("relativePath");
               const std::string content = args.text("content");
               // Must come before write_task_file, so that a text too large to be read back is
               // refused while the file on disk is still as it was.
               if (auto fits = check_write_size(relative, content); !fits) {
                 return fail(fits.error());
               }
               // The two optional arguments are passed on as optionals, so an absent one stays
               // distinct from an empty text.
               auto result =
                   write_task_file(*root, relative, content, args.optional_text("previousPath"),
                                   args.optional_text("expectedContentHash"));
               if (!result) return fail(result.error());
               return to_json(*result);
             }});
}

}  // namespace qm
