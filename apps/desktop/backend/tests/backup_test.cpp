#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>

#include "base/app_dirs.h"
#include "base/log.h"
#include "platform/fake/scripted_save_dialog.h"
#include "support/vault_fixture.h"
#include "support/zip_check.h"
#include "util/utf8.h"
#include "vault/auto_backup.h"
#include "vault/backup_names.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BackupTest : public test::VaultTest {
 protected:
  BackupTest() {
    dialog = std::make_shared<platform::ScriptedSaveDialog>();
    fixture.app.services.save_dialog = dialog;
  }
  void SetUp() override { fs::create_directories(root); }

  Result<json> backup_to(const fs::path& destination) {
    dialog->push(std::optional<fs::path>(destination));
    return call("vault_backup", {{"rootPath", root.string()},
                                 {"title", "Back up the task folder"},
                                 {"filterName", "Zip archive"},
                                 {"defaultName", "Quillmark-AI-Backup-2025-03-01.zip"}});
  }
  Result<json> auto_backup(const std::string& today) {
    return call("vault_auto_backup", {{"rootPath", root.string()}, {"today", today}});
  }
  std::vector<std::string> files_in(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::shared_ptr<platform::ScriptedSaveDialog> dialog;
};

TEST(BackupNames, SlugTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"Quillmark AI", "Quillmark-AI"},
      {"  --Tasks (home)--", "Tasks--home"},
      {"\u00dcbersicht \u65e5\u672c 2", "\u00dcbersicht-\u65e5\u672c-2"},
      {std::string(45, 'x'), std::string(40, 'x')},
      {std::string(39, 'x') + " tail", std::string(39, 'x')},
      {"", ""},
      {"---", ""},
  };
  for (const auto& [name, slug] : cases) EXPECT_EQ(backup_folder_slug(name), slug) << name;
}

TEST(BackupNames, DailyNamesAndRotation) {
  EXPECT_TRUE(is_daily_backup_name("2025-99-99.zip"));
  for (const char* bad : {"2025-3-01.zip", "20250301.zip", "2025-01-01.ZIP", "backup.zip",
                          "2025-01-01.zip.tmp", "2025/01/01.zip"}) {
    EXPECT_FALSE(is_daily_backup_name(bad)) << bad;
  }
  EXPECT_EQ(daily_backup_name("2025-3-01").error(), "2025-3-01 is not a date.");
  EXPECT_EQ(daily_backup_name("20250301").error(), "20250301 is not a date.");
  for (const char* real : {"2025-01-31", "2024-02-29", "2000-02-29", "2025-12-31"}) {
    EXPECT_EQ(daily_backup_name(real), std::string(real) + ".zip") << real;
  }
  for (const char* unreal : {"9999-99-99", "2025-00-10", "2025-13-01", "2025-01-00", "2025-04-31",
                             "2025-02-29", "1900-02-29", "2025-01-32"}) {
    EXPECT_EQ(daily_backup_name(unreal).error(), std::string(unreal) + " is not a date.") << unreal;
  }

  std::vector<std::string> ten;
  for (int day = 1; day <= 10; ++day) {
    ten.push_back("2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".zip");
  }
  ten.push_back("backup.zip");
  auto plan = plan_daily_rotation(ten, "2025-03-10.zip");
  EXPECT_EQ(plan.latest, "2025-03-10");
  EXPECT_EQ(plan.remove,
            (std::vector<std::string>{"2025-03-03.zip", "2025-03-02.zip", "2025-03-01.zip"}));
  EXPECT_TRUE(plan.future.empty());

  // Seven archives dated later than today: today's stays, the oldest other one goes.
  std::vector<std::string> ahead = {"2025-03-01.zip"};
  for (int day = 10; day <= 16; ++day) ahead.push_back("2025-04-" + std::to_string(day) + ".zip");
  plan = plan_daily_rotation(ahead, "2025-03-01.zip");
  EXPECT_EQ(plan.latest, "2025-04-16");
  EXPECT_EQ(plan.remove, std::vector<std::string>{"2025-04-10.zip"});
  EXPECT_EQ(plan.future.size(), 7u);
}

TEST_F(BackupTest, ArchiveHoldsRegularFilesUnderTheThreeFoldersOnly) {
  test::write_file(root / "Tasks/active/2025-03-01-call-bank--a1b2c3d4.md", "call");
  test::write_file(root / "Tasks/completed/caf\u00e9.md", "done");
  test::write_file(root / "Archive/2024/old.md", std::string(300000, 'o'));
  test::write_file(root / ".quillmark/matrices.json", "[]");
  test::write_file(root / ".quillmark/trash/x--deleted-1.md", "trashed");
  test::write_file(root / "Notes/outside.md", "not backed up");
  fs::create_directories(root / "Tasks/empty/deeper");
  const test::TempDir elsewhere;
  test::write_file(elsewhere.path() / "secret.md", "outside the vault");
  fs::create_directory_symlink(elsewhere.path(), root / "Tasks/linked");
  fs::create_symlink(elsewhere.path() / "secret.md", root / "Tasks/active/link.md");
  ASSERT_EQ(::mkfifo((root / "Tasks/active/pipe.md").c_str(), 0600), 0);

  const auto destination = home() / "out" / "backup.zip";
  fs::create_directories(destination.parent_path());
  const auto answer = backup_to(destination);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, (json{{"destination", destination.string()}, {"fileCount", 5}}));
  const auto requests = dialog->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Back up the task folder");
  EXPECT_EQ(requests[0].filter_name, "Zip archive");
  EXPECT_EQ(requests[0].extension, "zip");
  EXPECT_EQ(requests[0].default_name, "Quillmark-AI-Backup-2025-03-01.zip");

  EXPECT_EQ(test::unzip_test(destination), 0);
  const auto listing = test::inspect_zip(destination);
  ASSERT_EQ(listing.error, "");
  std::map<std::string, std::string> hashes;
  std::vector<std::string> folders_in_order;
  for (const auto& item : listing.items) {
    hashes[item.name] = item.sha256;
    folders_in_order.push_back(item.name.substr(0, item.name.find('/')));
    EXPECT_EQ(item.extra, 0u);
    EXPECT_EQ(item.date, "1980-1-1 0:0:0");
  }
  const std::map<std::string, std::string> expected = {
      {"Tasks/active/2025-03-01-call-bank--a1b2c3d4.md", test::sha256_hex("call")},
      {"Tasks/completed/caf\u00e9.md", test::sha256_hex("done")},
      {"Archive/2024/old.md", test::sha256_hex(std::string(300000, 'o'))},
      {".quillmark/matrices.json", test::sha256_hex("[]")},
      {".quillmark/trash/x--deleted-1.md", test::sha256_hex("trashed")},
  };
  EXPECT_EQ(hashes, expected);
  EXPECT_TRUE(std::is_sorted(folders_in_order.begin(), folders_in_order.end(),
                             [](const std::string& a, const std::string& b) {
                               auto rank = [](const std::string& f) {
                                 return f == "Tasks" ? 0 : f == "Archive" ? 1 : 2;
                               };
                               return rank(a) < rank(b);
                             }));
  EXPECT_EQ(files_in(destination.parent_path()), std::vector<std::string>{"backup.zip"});
}

// Regular files below `folder`, by their path relative to it (raw bytes), with their bytes.
std::map<std::string, std::string> files_below(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(folder).string()] = test::read_file(entry.path());
    }
  }
  return files;
}

TEST_F(BackupTest, NamesThatAreNotUtf8AreStoredAsTheyAreAndExtractEverywhere) {
  const std::map<std::string, std::string> originals = {
      {"Tasks/active/caf\xe9.md", "latin-1 name"},
      {"Tasks/\xff\xfe notes/a.md", "inside a folder whose name is not UTF-8"},
      {"Tasks/\xff\xfe notes/caf\xc3\xa9.md", "UTF-8 name in that folder"},
      {"Tasks/active/plain.md", "plain"},
      {"Archive/\x80.md", "lone continuation byte"},
  };
  for (const auto& [name, bytes] : originals) test::write_file(root / name, bytes);
  const auto destination = home() / "backup.zip";
  const auto answer = backup_to(destination);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ((*answer)["fileCount"], originals.size());

  // Each entry carries its file's own path, flagged as UTF-8 only when it is.
  std::map<std::string, bool> stored;
  for (const auto& name : test::stored_names(destination)) stored[name.bytes] = name.utf8_flag;
  std::map<std::string, bool> expected;
  for (const auto& [name, bytes] : originals) expected[name] = utf8::is_valid(name);
  EXPECT_EQ(stored, expected);

  // Every tool extracts every file with its bytes. A tool may spell a name that is not UTF-8
  // in its own way, so those files are matched by their bytes; the others by path too.
  for (const std::string tool : {"unzip", "bsdtar", "python"}) {
    const test::TempDir out;
    ASSERT_EQ(test::extract_with(tool, destination, out.path()), 0) << tool;
    const auto extracted = files_below(out.path());
    EXPECT_EQ(extracted.size(), originals.size()) << tool;
    for (const auto& [name, bytes] : originals) {
      if (utf8::is_valid(name)) {
        EXPECT_EQ(extracted.count(name) ? extracted.at(name) : "(missing)", bytes) << tool << name;
        continue;
      }
      const auto found = std::find_if(extracted.begin(), extracted.end(),
                                      [&](const auto& file) { return file.second == bytes; });
      ASSERT_NE(found, extracted.end()) << tool << " lost " << name;
      EXPECT_EQ(std::count(found->first.begin(), found->first.end(), '/'),
                std::count(name.begin(), name.end(), '/'))
          << tool << " put " << name << " at " << found->first;
    }
  }
}

TEST_F(BackupTest, EmptyFolderGivesAValidEmptyArchive) {
  const auto destination = home() / "empty.zip";
  const auto answer = backup_to(destination);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ((*answer)["fileCount"], 0);
  const auto listing = test::inspect_zip(destination);
  EXPECT_EQ(listing.error, "");
  EXPECT_TRUE(listing.items.empty());
}

TEST_F(BackupTest, DestinationMustBeAbsoluteAndOutsideTheFolder) {
  const std::string refused = "Choose a backup location outside the vault folder.";
  const fs::path upper = root.parent_path() / "VAULT" / "x.zip";  // root is .../vault
  for (const fs::path& inside : {root, root / "x.zip", root / "Tasks/x.zip", upper}) {
    const auto answer = backup_to(inside);
    ASSERT_FALSE(answer) << inside;
    EXPECT_EQ(answer.error(), refused) << inside;
  }
  EXPECT_EQ(backup_to("x.zip").error(), "Backup path must be absolute.");
  fs::create_directories(root.parent_path() / "vault2");
  EXPECT_TRUE(backup_to(root.parent_path() / "vault2" / "x.zip"));
  // A link to the folder is seen through.
  fs::create_directory_symlink(root, home() / "alias");
  EXPECT_EQ(backup_to(home() / "alias" / "x.zip").error(), refused);
}

TEST_F(BackupTest, CancelledDialogAnswersNull) {
  dialog->push(std::optional<fs::path>());
  const auto answer = call(
      "vault_backup",
      {{"rootPath", root.string()}, {"title", "t"}, {"filterName", "f"}, {"defaultName", "d.zip"}});
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->is_null());
}

TEST_F(BackupTest, FailedBackupLeavesNoTemporaryFileAndKeepsTheOldArchive) {
  const auto folder = home() / "out";
  test::write_file(folder / "backup.zip", "previous archive");
  // A file of 4 GiB (sparse) cannot be an entry without ZIP64 fields.
  const auto huge = root / "Archive/huge.md";
  test::write_file(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), 0x100000000LL), 0);
  const auto answer = backup_to(folder / "backup.zip");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "archive " + huge.string() +
                                ": the file is 4 GiB or larger, too large for a zip archive entry");
  EXPECT_EQ(files_in(folder), std::vector<std::string>{"backup.zip"});
  EXPECT_EQ(test::read_file(folder / "backup.zip"), "previous archive");

  const auto missing = backup_to(home() / "missing" / "b.zip");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(std::regex_match(missing.error(),
                               std::regex("create .*/missing/b\\.zip\\.\\d+-\\d+\\.tmp: No such "
                                          "file or directory")))
      << missing.error();
}

TEST_F(BackupTest, DailyBackupIsWrittenOncePerDayAndRotated) {
  test::write_file(root / "Tasks/active/a.md", "a");
  const auto first = auto_backup("2025-03-10");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)["created"], true);
  EXPECT_EQ((*first)["latest"], "2025-03-10");
  const fs::path folder = (*first)["folder"].get<std::string>();
  EXPECT_EQ(folder.parent_path(), home() / ".local/share/raz.adedidirazo.ziro/Backups");
  EXPECT_TRUE(std::regex_match(folder.filename().string(), std::regex("vault-[0-9a-f]{8}")));
  EXPECT_EQ(test::unzip_test(folder / "2025-03-10.zip"), 0);

  const auto before = test::read_file(folder / "2025-03-10.zip");
  test::write_file(root / "Tasks/active/b.md", "b");
  const auto second = auto_backup("2025-03-10");
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["created"], false);
  EXPECT_EQ(test::read_file(folder / "2025-03-10.zip"), before);

  for (int day = 1; day <= 9; ++day)
    test::write_file(folder / ("2025-03-0" + std::to_string(day) + ".zip"), "");
  test::write_file(folder / "backup.zip", "");
  test::write_file(folder / "2025-01-01.ZIP", "");
  ASSERT_TRUE(auto_backup("2025-03-10"));
  EXPECT_EQ(files_in(folder),
            (std::vector<std::string>{"2025-01-01.ZIP", "2025-03-04.zip", "2025-03-05.zip",
                                      "2025-03-06.zip", "2025-03-07.zip", "2025-03-08.zip",
                                      "2025-03-09.zip", "2025-03-10.zip", "backup.zip"}));

  for (const char* bad : {"2025-3-01", "20250301", "2025-03-01.zip"}) {
    EXPECT_EQ(auto_backup(bad).error(), std::string(bad) + " is not a date.");
  }
  EXPECT_EQ(auto_backup("2025-99-99").error(), "2025-99-99 is not a date.");
  EXPECT_FALSE(fs::exists(folder / "2025-99-99.zip"));
}

TEST_F(BackupTest, TodaysArchiveSurvivesArchivesDatedInTheFuture) {
  const test::TempDir logs;
  init_logging_in(logs.path());
  const fs::path folder = auto_backup_folder(*backups_dir(), root);
  for (int day = 10; day <= 16; ++day) {
    test::write_file(folder / ("2025-04-" + std::to_string(day) + ".zip"), "future");
  }
  const auto status = auto_backup("2025-03-01");
  stop_logging_for_tests();
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ((*status)["created"], true);
  EXPECT_EQ((*status)["latest"], "2025-04-16");
  EXPECT_TRUE(fs::exists(folder / "2025-03-01.zip"));
  EXPECT_FALSE(fs::exists(folder / "2025-04-10.zip"));
  EXPECT_EQ(files_in(folder).size(), 7u);
  const std::string log = test::read_file(logs.path() / "app.log");
  EXPECT_NE(log.find(" WARN Daily backups in " + folder.string() +
                     " are dated after 2025-03-01: "
                     "2025-04-16.zip, "),
            std::string::npos)
      << log;
}

TEST_F(BackupTest, ShowBackupsCreatesAndOpensTheFolder) {
  ASSERT_TRUE(call("vault_open_auto_backup_folder", {{"rootPath", root.string()}}));
  const fs::path folder = auto_backup_folder(*backups_dir(), root);
  EXPECT_TRUE(fs::is_directory(folder));
  ASSERT_EQ(fixture.opener->calls().size(), 1u);
  EXPECT_EQ(fixture.opener->calls()[0].target, folder.string());
}

TEST_F(BackupTest, ExportFiles) {
  auto export_as = [&](const std::string& format, std::optional<fs::path> chosen) {
    dialog->push(chosen);
    return call("export_write_file", {{"format", format},
                                      {"content", "\xEF\xBB\xBFid,title\n1,a\n"},
                                      {"title", "Export"},
                                      {"filterName", "CSV file"},
                                      {"defaultName", "tasks.csv"}});
  };
  const std::string formats = "Exports are saved as .csv or .json files.";
  EXPECT_EQ(export_as("CSV", home() / "x.csv").error(), formats);
  EXPECT_TRUE(dialog->requests().empty());  // refused before any dialog
  dialog = std::make_shared<platform::ScriptedSaveDialog>();
  fixture.app.services.save_dialog = dialog;

  const auto saved = export_as("json", home() / "tasks.JSON");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, (home() / "tasks.JSON").string());
  EXPECT_EQ(test::read_file(home() / "tasks.JSON"), "\xEF\xBB\xBFid,title\n1,a\n");
  EXPECT_EQ(dialog->requests().at(0).extension, "json");
  EXPECT_EQ(export_as("csv", home() / "tasks.txt").error(), formats);
  EXPECT_EQ(export_as("csv", fs::path("tasks.csv")).error(), "Export path must be absolute.");
  EXPECT_TRUE(export_as("csv", std::nullopt)->is_null());
  EXPECT_FALSE(fs::exists(home() / "tasks.txt"));
}

}  // namespace
}  // namespace qm
