/*
 * Registers the commands that delete, list, remove, open and reveal files and folders of a vault.
 * Each entry names its arguments and wraps a small body in on_granted_root, which resolves the
 * root on every call and hands the body the resulting folder. The bodies pass the work to the
 * trash functions, or to the file actions together with the app's opener, and turn the outcome
 * into a command value or an error.
 */
#include "base/command_table.h"
#include "platform/app_context.h"
#include "vault/file_actions.h"
#include "vault/granted_roots.h"
#include "vault/trash.h"
#include "vault/vault_commands.h"

namespace qm {

using nlohmann::json;

namespace {

using RootBody =
    std::function<Result<json>(AppContext&, const std::filesystem::path&, const Args&)>;

// Every command here checks its root first and works on the granted folder.
CommandBody on_granted_root(RootBody body) {
  // The body is moved into the returned closure, which outlives this call; a root that fails to
  // resolve ends the command before the body runs.
  return [body = std::move(body)](AppContext& app, const Args& args) -> Result<CommandValue> {
    auto root = resolve_vault_root(args.text("rootPath"));
    if (!root) return fail(root.error());
    return body(app, *root, args);
  };
}

// Turns a plain status into a command result: an error passes through, and success becomes null
// because there is nothing to return.
Result<CommandValue> answer(const Status& status) {
  if (!status) return fail(status.error());
  return nullptr;
}

}  // namespace

// Every command added here has to list rootPath, since on_granted_root reads it before the body
// runs.
void add_vault_trash_commands(CommandTable& table) {
  const ArgSpec root{"rootPath", ArgKind::Text};
  const ArgSpec relative{"relativePath", ArgKind::Text};
  table.add({"vault_delete_task_file",
             RunsOn::Task,
             {root, relative},
             on_granted_root([](AppContext&, const auto& folder, const Args& args) {
               return answer(trash_task_file(folder, args.text("relativePath")));
             })});
  table.add({"vault_list_trash",
             RunsOn::Task,
             {root},
             on_granted_root([](AppContext&, const auto& folder, const Args&) -> Result<CommandValue> {
               auto entries = list_trash(folder);
               if (!entries) return fail(entries.error());
               // Starting from an explicit array makes an empty trash answer [] rather than null.
               json list = json::array();
               for (const auto& entry : *entries) {
                 list.push_back({{"name", entry.name}, {"content", entry.content}});
               }
               return list;
             })});
  table.add({"vault_remove_trash_file",
             RunsOn::Task,
             {root, {"name", ArgKind::Text}},
             on_granted_root([](AppContext&, const auto& folder, const Args& args) {
               // The name goes on as given; remove_trash_file does the checking.
               return answer(remove_trash_file(folder, args.text("name")));
             })});
  table.add({"vault_open_trash_folder",
             RunsOn::Task,
             {root},
             on_granted_root([](AppContext& app, const auto& folder, const Args&) {
               return answer(open_trash_folder(*app.services.opener, folder));
             })});
  table.add({"vault_open_folder",
             RunsOn::Task,
             {root},
             on_granted_root([](AppContext& app, const auto& folder, const Args&) {
               return answer(open_vault_folder(*app.services.opener, folder));
             })});
  table.add({"vault_reveal_task_file",
             RunsOn::Task,
             {root, relative},
             on_granted_root([](AppContext& app, const auto& folder, const Args& args) {
               return answer(
                   reveal_task_file(*app.services.opener, folder, args.text("relativePath")));
             })});
  table.add({"vault_open_markdown_file",
             RunsOn::Task,
             {root, relative},
             on_granted_root([](AppContext& app, const auto& folder, const Args& args) {
               return answer(
                   open_markdown_file(*app.services.opener, folder, args.text("relativePath")));
             })});
}

}  // namespace qm
