#pragma once

#include <cstddef>
#include <filesystem>

#include "util/result.h"
#include "util/unique_fd.h"

namespace qm::updater {

// The private (0700) folder a release is downloaded into, beside the target (same file
// system, so the rename into place is atomic). Its writer holds a lock on it while it
// works and removes it with what is left in it; a folder whose writer was killed is
// found by `remove_stale_update_folders`.
class UpdateFolder {
 public:
  static Result<UpdateFolder> create(const std::filesystem::path& target);
  UpdateFolder(UpdateFolder&& other) noexcept;
  UpdateFolder& operator=(UpdateFolder&&) = delete;
  ~UpdateFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  UpdateFolder(std::filesystem::path path, UniqueFd lock);
  std::filesystem::path path_;
  UniqueFd lock_;
};

// Whether `name` is one of our download folders' names for the program file `program`:
// ".<program>.update-" and six letters or digits.
bool is_update_folder_name(std::string_view name, std::string_view program);

// Removes the download folders beside `target` that a killed install left: our name, a
// folder (not a link) of the user running this program, mode 0700, and no writer holding
// its lock. Answers how many were removed.
std::size_t remove_stale_update_folders(const std::filesystem::path& target);

}  // namespace qm::updater
