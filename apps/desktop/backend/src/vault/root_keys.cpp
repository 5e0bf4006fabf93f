/*
 * Turns root paths into comparable text keys and checks how a path is spelled, by text alone
 * except where links are resolved through realpath.
 */
#include "vault/root_keys.h"

#include <cstdlib>

namespace qm {

// "/a//" gives "/a", while "/" gives an empty key.
std::string root_key(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string canonical_root_key(const std::filesystem::path& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return root_key(path.native());
  std::string key = root_key(resolved);
  std::free(resolved);
  return key;
}

bool is_plain_root_text(std::string_view path) {
  if (path.find('"') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // The extra round at the end of the text closes the last part, so "a/.." is refused at i = 4.
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      const std::string_view part = path.substr(start, i - start);
      if (part == "." || part == "..") return false;
      start = i + 1;
    }
  }
  return true;
}

}  // namespace qm
