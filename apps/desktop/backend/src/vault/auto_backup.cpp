/*
 * Keeps one dated zip per day for a task folder and prunes the older ones. The backup folder's
 * name is derived from the task folder's path, so running a backup and opening the folder reach
 * the same place without stored state. A run checks the date, creates the folder, writes the
 * archive if it is absent, and only then lists the folder, so that the rotation plan sees the new
 * archive too.
 */
#include "vault/auto_backup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/log.h"
#include "platform/open_folder.h"
#include "util/unicode_text.h"
#include "util/utf8_lossy.h"
#include "vault/backup_names.h"
#include "vault/backup_zip.h"
#include "vault/content_hash.h"
#include "vault/safe_file.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

Status create_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());
  return ok();
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

fs::path auto_backup_folder(const fs::path& backups, const fs::path& root) {
  // filename() is empty for a path that ends in a slash, so "/data/notes/" would lose its readable
  // part. The size check leaves "/" itself alone.
  std::string last = root.string();
  while (last.size() > 1 && last.ends_with('/')) last.pop_back();
  const std::string slug = backup_folder_slug(fs::path(last).filename().string());
  std::error_code error;
  const fs::path canonical = fs::canonical(root, error);
  // The canonical path makes different spellings of one folder, such as through a link, share a
  // key. If it cannot be resolved, the path as given is used. to_valid comes first because
  // to_lower expects valid UTF-8.
  const std::string key = unicode::to_lower(utf8::to_valid((error ? root : canonical).string()));
  return backups / (slug + "-" + content_hash(key).substr(0, 8));
}

Result<AutoBackupStatus> run_auto_backup(const fs::path& backups, const fs::path& root,
                                         std::string_view today) {
  auto name = daily_backup_name(today);
  if (!name) return fail(name.error());
  const fs::path folder = auto_backup_folder(backups, root);
  if (auto created = create_folder(folder); !created) return fail(created.error());

  AutoBackupStatus status;
  struct stat info {};
  // A second run on the same day finds the archive, does not rewrite it and leaves created false.
  if (::stat((folder / *name).c_str(), &info) != 0) {
    auto written = write_backup_zip(root, folder / *name);
    if (!written) return fail(written.error());
    status.created = true;
  }

  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return fail("read " + folder.string() + ": " + errno_text(errno));
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    std::string text = utf8::to_valid(entry->d_name);
    // A name changed by to_valid holds U+FFFD and cannot pass this all-ASCII shape, so the names
    // kept are the real file names that unlink needs.
    if (is_daily_backup_name(text)) names.push_back(std::move(text));
  }
  ::closedir(listing);

  const DailyRotation plan = plan_daily_rotation(std::move(names), *name);
  if (!plan.future.empty()) {
    append_log_line("WARN", "Daily backups in " + folder.string() + " are dated after " +
                                std::string(today) + ": " + joined(plan.future) +
                                ". Today's backup is kept; check the computer's clock.");
  }
  for (const auto& old : plan.remove) ::unlink((folder / old).c_str());  // best effort
  // This is the newest date present, which is later than today when an archive is dated ahead.
  status.latest = plan.latest;
  status.folder = utf8::to_valid(folder.string());
  return status;
}

Status open_auto_backup_folder(platform::Opener& opener, const fs::path& backups,
                               const fs::path& root) {
  const fs::path folder = auto_backup_folder(backups, root);
  if (auto created = create_folder(folder); !created) return created;
  return open_folder_in_file_manager(opener, folder);
}

}  // namespace qm
