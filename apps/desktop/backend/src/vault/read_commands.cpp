/*
 * Registers the vault commands that the page calls to prepare and read a task folder. Each handler
 * first resolves rootPath to a granted folder and then works on that folder, not on the text it
 * was sent. An error from any step is passed on as the command's own error, and the handlers keep
 * no state between calls.
 */
#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/granted_roots.h"
#include "vault/matrices_file.h"
#include "vault/task_listing.h"
#include "vault/vault_commands.h"
#include "vault/vault_layout.h"

namespace qm {

using nlohmann::json;

namespace {

// Shared by the commands that take nothing but the folder.
const std::vector<ArgSpec> kRootArg = {{"rootPath", ArgKind::Text}};

}  // namespace

void add_vault_read_commands(CommandTable& table) {
  table.add({"vault_ensure", RunsOn::Task, kRootArg,
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               auto existed = ensure_vault_layout(*root);
               if (!existed) return fail(existed.error());
               return json(*existed);
             }});
  table.add({"vault_read_markdown_files",
             RunsOn::Task,
             {{"rootPath", ArgKind::Text},
              {"since", ArgKind::OptionalText},
              {"part", ArgKind::OptionalText}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               const std::optional<std::string> part = args.optional_text("part");
               // Any other text, such as "all", is refused rather than read as a full listing.
               if (part && *part != "open") {
                 return fail(
                     "invalid args `part` for command `vault_read_markdown_files`: "
                     "expected \"open\" or null");
               }
               const std::optional<std::string> since = args.optional_text("since");
               // `since` counts only for the full listing; with part "open" it is accepted but not
               // passed on.
               auto answer = part ? open_task_files_answer(*root) : task_files_answer(*root, since);
               if (!answer) return fail(answer.error());
               // Moved out, as the answer can hold a whole folder's listing.
               return std::move(*answer);
             }});
  table.add({"vault_list_conflict_copies", RunsOn::Task, kRootArg,
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               auto answer = conflict_copies_answer(*root);
               if (!answer) return fail(answer.error());
               return std::move(*answer);
             }});
  table.add({"vault_read_matrices", RunsOn::Task, kRootArg,
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto root = resolve_vault_root(args.text("rootPath"));
               if (!root) return fail(root.error());
               auto text = read_matrices_file(*root);
               if (!text) return fail(text.error());
               // Two layers are opened here: the result, then the optional inside it. No file
               // answers null, while an empty file answers an empty string, so the page can tell
               // them apart.
               if (!*text) return nullptr;
               return json(**text);
             }});
}

}  // namespace qm
