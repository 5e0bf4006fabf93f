/*
 * Registers the page's commands for manual backup, daily backup, opening the backup folder and
 * writing an export. Each handler checks its input and resolves the folders it needs, then hands
 * the work to the vault functions and turns their result into a command value. The first failure
 * ends the handler and its text is passed on. The two commands that ask for a save location treat
 * a missing choice as a normal answer, not as an error.
 */
#include "base/app_dirs.h"
#include "base/command_table.h"
#include "platform/app_context.h"
#include "util/utf8_lossy.h"
#include "vault/auto_backup.h"
#include "vault/backup_zip.h"
#include "vault/export_file.h"
#include "vault/granted_roots.h"
#include "vault/vault_commands.h"

namespace qm {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The result has three cases that callers must keep apart: an error, an empty optional when no
// path was chosen, and a path. Hence the callers test first the result and then the optional
// inside it.
Result<std::optional<fs::path>> choose_save_path(AppContext& app, const Args& args,
                                                 std::string extension) {
  return app.services.save_dialog->choose_save_path({args.text("title"), args.text("filterName"),
                                                     std::move(extension),
                                                     args.text("defaultName")});
}

}  // namespace

void add_vault_backup_commands(CommandTable& table) {
  const ArgSpec root{"rootPath", ArgKind::Text};
  const ArgSpec title{"title", ArgKind::Text};
  const ArgSpec filter{"filterName", ArgKind::Text};
  const ArgSpec default_name{"defaultName", ArgKind::Text};

  table.add(
      {"vault_backup",
       RunsOn::Task,
       {root, title, filter, default_name},
       [](AppContext& app, const Args& args) -> Result<CommandValue> {
         // The root is resolved before the dialog opens, so an unusable folder is reported without
         // first asking for a destination.
         auto folder = resolve_vault_root(args.text("rootPath"));
         if (!folder) return fail(folder.error());
         auto chosen = choose_save_path(app, args, "zip");
         if (!chosen) return fail(chosen.error());
         // No path was chosen: nothing is written and the answer is null.
         if (!*chosen) return nullptr;
         auto count = write_backup_zip(*folder, **chosen);
         if (!count) return fail(count.error());
         // A path may hold bytes that are not UTF-8, which JSON text cannot carry, so the reported
         // destination can differ from the real name in those bytes. The file itself was written
         // under the unchanged path.
         return json{{"destination", utf8::to_valid((*chosen)->string())}, {"fileCount", *count}};
       }});
  table.add({"vault_auto_backup",
             RunsOn::Task,
             {root, {"today", ArgKind::Text}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               auto backups = backups_dir();
               if (!backups) return fail(backups.error());
               auto folder = resolve_vault_root(args.text("rootPath"));
               if (!folder) return fail(folder.error());
               // The date comes from the page, not from this process's clock; run_auto_backup
               // refuses text that is not a calendar date.
               auto status = run_auto_backup(*backups, *folder, args.text("today"));
               if (!status) return fail(status.error());
               return json{{"created", status->created},
                           {"latest", status->latest},
                           {"folder", status->folder}};
             }});
  table.add({"vault_open_auto_backup_folder",
             RunsOn::Task,
             {root},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               auto backups = backups_dir();
               if (!backups) return fail(backups.error());
               auto folder = resolve_vault_root(args.text("rootPath"));
               if (!folder) return fail(folder.error());
               auto opened = open_auto_backup_folder(*app.services.opener, *backups, *folder);
               if (!opened) return fail(opened.error());
               return nullptr;
             }});
  table.add({"export_write_file",
             RunsOn::Task,
             {{"format", ArgKind::Text}, {"content", ArgKind::Text}, title, filter, default_name},
             [](AppContext& app, const Args& args) -> Result<CommandValue> {
               const std::string format = args.text("format");
               // The format also serves as the file extension for the dialog, so it is checked
               // before the dialog opens. The match is exact: "CSV" is refused.
               if (format != "csv" && format != "json")
                 return fail(std::string(kExportFormatsText));
               auto chosen = choose_save_path(app, args, format);
               if (!chosen) return fail(chosen.error());
               if (!*chosen) return nullptr;
               if (auto written = write_export_file(**chosen, args.text("content")); !written) {
                 return fail(written.error());
               }
               return json(utf8::to_valid((*chosen)->string()));
             }});
}

}  // namespace qm
