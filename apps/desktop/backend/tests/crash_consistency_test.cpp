#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "support/temp_dir.h"
#include "vault/content_hash.h"
#include "vault/guarded_write.h"
#include "vault/vault_layout.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A writer killed at any point leaves each target holding the old or the new text whole.
TEST(CrashConsistency, KilledWritersNeverLeaveAPartialFile) {
  test::TempDir dir;
  const fs::path root = dir.path();
  constexpr int kTargets = 4;
  const auto text = [](int target, char version) {
    return std::string(48 * 1024 + target * 1000, version) + "\n" + std::to_string(target);
  };
  const auto relative = [](int target) {
    return "Tasks/active/t" + std::to_string(target) + ".md";
  };
  for (int t = 0; t < kTargets; ++t) test::write_file(root / relative(t), text(t, 'a'));

  std::mt19937 random(20250105);
  std::uniform_int_distribution<int> delay_us(0, 6000);
  for (int round = 0; round < 200; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (char version = 'b';; version = version == 'b' ? 'a' : 'b') {
        for (int t = 0; t < kTargets; ++t) {
          if (!write_task_file(root, relative(t), text(t, version), relative(t), std::nullopt)) {
            ::_exit(3);
          }
        }
      }
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
    for (int t = 0; t < kTargets; ++t) {
      const std::string bytes = test::read_file(root / relative(t));
      ASSERT_TRUE(bytes == text(t, 'a') || bytes == text(t, 'b'))
          << "round " << round << ", target " << t << ": " << bytes.size() << " bytes";
    }
  }
  // Leftover temporary files show kills that landed in the middle of a write.
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(root / "Tasks/active")) {
    leftovers += entry.path().extension() == ".tmp";
  }
  RecordProperty("leftover_temporary_files", leftovers);
}

// Renames and completions killed at any point leave the newest complete version as the file
// with the latest updated time (the one shown), at most the version before it beside it
// (a move cut short), and no temporary file once the folder is opened again.
TEST(CrashConsistency, KilledMovesLeaveTheNewestVersionShownAndNoTemporaries) {
  test::TempDir dir;
  const fs::path root = dir.path();
  constexpr int kTasks = 3;
  // Each save moves the task on: renamed, then completed, then active under its first title.
  const auto path_of = [](int task, long version) {
    const std::string id = "--t" + std::to_string(task) + ".md";
    switch (version % 3) {
      case 0:
        return "Tasks/active/2025-01-05-first-title" + id;
      case 1:
        return "Tasks/active/2025-01-05-second-title" + id;
      default:
        return "Tasks/completed/2025-01/2025-01-05-second-title" + id;
    }
  };
  const auto text_of = [](int task, long version) {
    return "---\nid: t" + std::to_string(task) + "\nupdated: " + std::to_string(version) +
           "\n---\n" + std::string(24 * 1024, 'x') + "\nversion " + std::to_string(version) + "\n";
  };
  std::vector<long> versions(kTasks, 0);
  for (int t = 0; t < kTasks; ++t) test::write_file(root / path_of(t, 0), text_of(t, 0));

  std::mt19937 random(20250106);
  std::uniform_int_distribution<int> delay_us(0, 6000);
  int cut_short = 0;
  for (int round = 0; round < 120; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        for (int t = 0; t < kTasks; ++t) {
          const long v = versions[t];
          if (!write_task_file(root, path_of(t, v + 1), text_of(t, v + 1), path_of(t, v),
                               content_hash(text_of(t, v)))) {
            ::_exit(3);
          }
          versions[t] = v + 1;
        }
      }
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    ASSERT_TRUE(ensure_vault_layout(root).has_value());
    std::map<int, std::map<long, std::string>> found;  // task, version, path
    for (const auto& entry : fs::recursive_directory_iterator(root / "Tasks")) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), root).string();
      ASSERT_FALSE(relative.ends_with(".tmp")) << "round " << round << ": " << relative;
      const std::string bytes = test::read_file(entry.path());
      const int task = bytes[9] - '0';
      const long version = std::stol(bytes.substr(bytes.rfind("version ") + 8));
      ASSERT_TRUE(bytes == text_of(task, version))
          << "round " << round << ": " << relative << " is not whole";
      ASSERT_EQ(relative, path_of(task, version)) << "round " << round;
      found[task][version] = relative;
    }
    for (int t = 0; t < kTasks; ++t) {
      const auto& files = found[t];
      ASSERT_FALSE(files.empty()) << "round " << round << ": task " << t << " is gone";
      // The map is ordered by the updated time, so the shown file is the last one.
      const long newest = files.rbegin()->first;
      ASSERT_GE(newest, versions[t]) << "round " << round << ": task " << t << " went back";
      ASSERT_LE(files.size(), 2u) << "round " << round;
      if (files.size() == 2) {
        ASSERT_EQ(files.begin()->first, newest - 1) << "round " << round;
        // The user keeps the newest and deletes the older copy.
        fs::remove(root / files.begin()->second);
        ++cut_short;
      }
      versions[t] = newest;
    }
  }
  RecordProperty("moves_cut_short", cut_short);
}

}  // namespace
}  // namespace qm
