#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/opener.h"
#include "util/result.h"

namespace qm {

struct AutoBackupStatus {
  bool created = false;
  std::string latest;
  std::string folder;
};

// Backups/{slug}-{hash8}: the task folder's own backup folder (nothing is created).
std::filesystem::path auto_backup_folder(const std::filesystem::path& backups,
                                         const std::filesystem::path& root);

// Writes "{today}.zip" unless it exists, then keeps the newest seven daily archives;
// today's archive is never among those removed.
Result<AutoBackupStatus> run_auto_backup(const std::filesystem::path& backups,
                                         const std::filesystem::path& root, std::string_view today);

// Creates the task folder's backup folder and shows it in the file manager.
Status open_auto_backup_folder(platform::Opener& opener, const std::filesystem::path& backups,
                               const std::filesystem::path& root);

}  // namespace qm
