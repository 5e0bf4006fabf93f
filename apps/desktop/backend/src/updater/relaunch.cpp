/*
 * Puts a rollback watcher in place, then execs the new program over this process.
 */
#include "updater/relaunch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::updater {

Status relaunch_program(const NewVersion& update, std::chrono::milliseconds window) {
  // Comes first because a successful execv never returns: without a watcher the new version is not
  // started.
  auto watcher = RollbackWatcher::start({update.program, update.version, window});
  if (!watcher) return fail("start the new version: " + watcher.error());
  std::string program = update.program.string();
  char* const argv[] = {program.data(), nullptr};
  ::execv(program.c_str(), argv);
  return fail("start the new version: " + std::string(std::strerror(errno)));
}

}  // namespace qm::updater
