/*
 * Adds the commands that deal with the log: one writes an error report from the page into it, the
 * other opens its folder in the file manager. Both are marked to run as tasks, which keeps file
 * work off the UI thread when there is a runtime.
 */
#include <sys/stat.h>

#include "app/commands.h"
#include "base/log.h"
#include "platform/open_folder.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

Status open_log_folder(AppContext& app) {
  const auto folder = current_log_folder();
  if (!folder) return fail("The log folder is not available.");
  std::error_code error;
  // An existing folder is no error here, so the first use and later ones take the same path.
  fs::create_directories(*folder, error);
  if (error) return fail("create " + folder->string() + ": " + error.message());
  ::chmod(folder->c_str(), 0700);
  return open_folder_in_file_manager(*app.services.opener, *folder);
}

}  // namespace

void add_log_commands(CommandTable& table) {
  table.add({"app_log_renderer_error",
             RunsOn::Task,
             {{"report", ArgKind::Text}},
             [](AppContext&, const Args& args) -> Result<CommandValue> {
               log_renderer_error(args.text("report"));
               return nullptr;
             }});
  table.add({"app_open_log_folder",
             RunsOn::Task,
             {},
             [](AppContext& app, const Args&) -> Result<CommandValue> {
               if (auto opened = open_log_folder(app); !opened) return fail(opened.error());
               return nullptr;
             }});
}

}  // namespace qm
