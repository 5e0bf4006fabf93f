/*
 * Works out where the default task folder lies. `documents_dir` prefers the user's
 * `user-dirs.dirs` entry and falls back to "Documents" under HOME; the other two functions append
 * the folder names to its answer. Nothing is created here, so a returned path may not exist.
 */
#include "vault/default_roots.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "base/app_dirs.h"
#include "vault/store_texts.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRootName = "Quillmark AI";
constexpr const char* kOlderRootName = "Quillmark AI Roda";

// The documents entry of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path.
std::optional<fs::path> user_dirs_documents(const std::string& home) {
  const auto config = xdg_base_dir("XDG_CONFIG_HOME", ".config");
  if (!config) return std::nullopt;
  std::ifstream in(*config / "user-dirs.dirs");
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    const std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    const auto start = line.find_first_not_of(" \t");
    // Only the exact spelling with an opening quote is accepted, after optional blanks, so
    // commented-out lines do not match.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value;
    bool closed = false;
    for (std::size_t i = start + key.size(); i < line.size(); ++i) {
      // A backslash makes the next character literal, so an escaped quote does not end the value.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    std::string path;
    if (value.starts_with("$HOME")) {
      std::string rest = value.substr(5);
      // "$HOMEwork/x" is not under the home folder, so it is skipped, whereas "$HOME/Docs" leaves
      // "/Docs" and becomes home + "/Docs".
      if (!rest.empty() && rest.front() != '/') continue;
      while (rest.starts_with("/")) rest.erase(0, 1);
      if (rest.empty()) continue;  // "$HOME/" turns the folder off
      path = home + "/" + rest;
    } else if (value.starts_with("/")) {
      path = value;
    } else {
      continue;
    }
    // No early exit: the last usable entry wins, and a later malformed one leaves it in place.
    found = fs::path(path);
  }
  return found;
}

bool is_folder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for anything `stat` can reach, not just folders. In `default_vault_root` a plain file under
// the newer name therefore still rules out the older folder.
bool can_examine(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

Result<fs::path> documents_dir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return fail(no_home_folder_text());
  if (auto documents = user_dirs_documents(home)) return *documents;
  return fs::path(home) / "Documents";
}

std::vector<fs::path> default_vault_roots() {
  const auto documents = documents_dir();
  if (!documents) return {};
  return {*documents / kRootName, *documents / kOlderRootName};
}

// If neither folder exists, the newer name is answered.
Result<fs::path> default_vault_root() {
  const auto documents = documents_dir();
  if (!documents) return fail(documents.error());
  const fs::path root = *documents / kRootName;
  const fs::path older = *documents / kOlderRootName;
  if (!can_examine(root) && is_folder(older)) return older;
  return root;
}

}  // namespace qm
