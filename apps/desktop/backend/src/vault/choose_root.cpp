/*
 * Runs the folder picker and turns its answer into a granted root. The path is returned only after
 * it has passed the UTF-8 test and `grant_chosen` has succeeded, so the page is not told of a
 * folder whose grant failed.
 */
#include "vault/choose_root.h"

#include <sys/stat.h>

#include "util/utf8.h"
#include "vault/default_roots.h"
#include "vault/granted_roots.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<fs::path> start_folder(const std::optional<std::string>& start_at) {
  // An embedded NUL would end the `c_str()` text early, so the folder tested would differ from the
  // one handed to the picker. Unusable hints fall through to the default root, then to none.
  if (start_at && start_at->starts_with('/') && start_at->find('\0') == std::string::npos &&
      is_folder(*start_at)) {
    return fs::path(*start_at);
  }
  if (auto root = default_vault_root(); root && is_folder(*root)) return *root;
  return std::nullopt;
}

}  // namespace

Result<std::optional<std::string>> choose_vault_root(platform::FolderPicker& picker,
                                                     std::string title,
                                                     const std::optional<std::string>& start_at) {
  auto picked = picker.pick_folder({std::move(title), start_folder(start_at)});
  if (!picked) return fail(picked.error());
  // Cancelling is a success with an empty value, distinct from a picker failure.
  if (!*picked) return std::optional<std::string>();
  const std::string text = (*picked)->string();
  // The page could never name a folder whose path it cannot hold as text.
  if (!utf8::is_valid(text)) return fail("read the chosen folder: its path is not UTF-8 text");
  if (auto granted = granted_roots().grant_chosen(**picked); !granted) {
    return fail(granted.error());
  }
  return std::optional<std::string>(text);
}

}  // namespace qm
