/*
 * Builds the paths an update uses beside the program file: a dot, the program's file name and a
 * suffix. For /opt/app/qm the kept copy is /opt/app/.qm.previous.
 */
#include "updater/update_files.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

fs::path hidden_sibling(const fs::path& target, std::string_view suffix) {
  std::string name = ".";
  name += target.filename().string();
  name += suffix;
  return target.parent_path() / name;
}

}  // namespace

UpdateFiles update_files_of(const fs::path& target) {
  // The order must match the fields of UpdateFiles; all are paths, so a swap would still compile.
  return {hidden_sibling(target, ".previous"), hidden_sibling(target, ".confirmed"),
          hidden_sibling(target, ".undone"), hidden_sibling(target, ".not-undone")};
}

std::string sibling_pattern(const fs::path& target, std::string_view purpose) {
  std::string suffix(purpose);
  suffix += "-XXXXXX";
  return hidden_sibling(target, suffix).string();
}

}  // namespace qm::updater
