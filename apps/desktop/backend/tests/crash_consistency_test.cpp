#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "support/temp_dir.h"
#include "vault/guarded_write.h"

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

}  // namespace
}  // namespace qm
