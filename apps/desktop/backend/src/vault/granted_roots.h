#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace qm {

// The task folders the user has granted, kept in vault-roots.json. One per process;
// every operation takes the one lock for its whole run.
class GrantedRoots {
 public:
  static constexpr std::size_t kMaxRoots = 32;

  // Replaces the list with the file's (or an empty list with adoption open). Never fails.
  void load(const std::filesystem::path& roots_file);

  // The granted folder that the page's text names, in the grant's own form.
  Result<std::filesystem::path> resolve(std::string_view root_path);

  // Grants the remembered folders that qualify, once per process; answers them as sent.
  Result<std::vector<std::string>> adopt(const std::vector<std::string>& paths);

  // Grants a folder the user picked (adoption closes) and saves the list.
  Status grant_chosen(const std::filesystem::path& folder);

  std::vector<std::filesystem::path> roots() const;
  bool adoption_open() const;

 private:
  void remember_locked(const std::filesystem::path& folder);
  Status save_locked();

  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> roots_;
  std::optional<std::filesystem::path> roots_file_;
  bool adoption_open_ = false;
};

// The process-wide list.
GrantedRoots& granted_roots();

void load_vault_roots(const std::filesystem::path& roots_file);
Result<std::filesystem::path> resolve_vault_root(std::string_view root_path);

}  // namespace qm
