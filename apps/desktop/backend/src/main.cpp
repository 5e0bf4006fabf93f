// Process entry: runs the start-up and ends with its exit code.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_app.h"
#include "base/program_file.h"
#include "platform/linux/gui/gtk_shell.h"
#include "platform/linux/gui/script_heap.h"
#include "platform/linux/gui/web_painting.h"
#include "updater/rollback_watcher.h"

int main(int argc, char** argv) {
  if (qm::updater::is_watch_mode(argc, argv)) return qm::updater::run_watch_mode(argc, argv);
  qm::remember_program_file();  // before an update or a package upgrade can replace it
  qm::updater::watch_in_own_process();
  // Blocks of 128 KiB or more (file texts, listing answers) get their own mappings, given back
  // whole when freed. glibc would otherwise raise this threshold after the first such free and
  // leave the heap fragmented by large short-lived texts: ~40 MB held after a 10,000-file re-read.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  qm::platform::gui::choose_cpu_painting();
  qm::platform::gui::choose_whole_heap_collection();
  const std::vector<std::string> args(argv, argv + argc);
  qm::platform::gui::GtkShellOptions options;
#ifdef QM_AUTOMATION_FLAG
  for (const auto& arg : args) {
    if (arg == "--automation") options.automation = true;
  }
#endif
  const int code = qm::run_app(
      [options](const qm::ShellConfig& config, qm::platform::ShellHandlers handlers) {
        return qm::platform::gui::make_gtk_shell(config, std::move(handlers), options);
      },
      args);
  std::fflush(stdout);
  std::fflush(stderr);
  // Worker threads may still be busy; nothing they hold needs an orderly end.
  ::_exit(code);
}
