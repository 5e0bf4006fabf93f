#include "updater/relaunch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qm::updater {

Status relaunch_program(const std::filesystem::path& path) {
  std::string program = path.string();
  char* const argv[] = {program.data(), nullptr};
  ::execv(program.c_str(), argv);
  return fail("start the new version: " + std::string(std::strerror(errno)));
}

}  // namespace qm::updater
