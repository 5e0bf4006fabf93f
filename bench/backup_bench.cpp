// Backup of a 10,000-file task folder against `zip -6 -r -X -q` on the same files, and the
// memory a large file costs while it is archived (it is streamed, so it should cost little).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "vault/backup_zip.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string task_text(std::mt19937& gen, int i) {
  std::string text = "---\nid: t" + std::to_string(i) + "\ntitle: Task number " +
                     std::to_string(i) + "\nquadrant: " + std::to_string(1 + i % 4) +
                     "\nstatus: active\ntags: [home, errands]\n---\n# Task number " +
                     std::to_string(i) + "\n\n";
  // Gives 2 to 31 note lines. The generator is shared and seeded once, so the files match from run
  // to run only while they are created in the same order.
  const int lines = 2 + static_cast<int>(gen() % 30);
  for (int l = 0; l < lines; ++l) text += "- note line " + std::to_string(gen() % 100000) + "\n";
  return text;
}

// Linux reports the peak in KiB, and it never falls during the life of the process. Only the
// growth between two readings says anything about the work in between. Child processes such as zip
// are not counted.
long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // The scratch folder (default /tmp) decides which disk is measured.
  const fs::path base = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("/tmp"));
  fs::create_directories(base);
  std::string pattern = (base / "qm-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `work` can be
  // set only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path root = work / "Quillmark AI";
  std::mt19937 gen(42);
  for (int i = 0; i < 10000; ++i) {
    // Months run from 01 to 12: i = 8 gives 2025-09 with the added zero, i = 9 gives 2025-10
    // without it.
    const std::string month =
        "2025-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(1 + i % 12);
    // Every fifth file is archived, which makes 2,000 under Archive and 8,000 under Tasks/active.
    const fs::path folder = i % 5 == 0 ? root / "Archive" / month : root / "Tasks/active" / month;
    write(folder / ("task-" + std::to_string(i) + ".md"), task_text(gen, i));
  }
  // The zip command below names .quillmark, so the folder has to exist.
  write(root / ".quillmark/matrices.json", "[]");

  // Ours, then the baseline, each run twice and the faster run kept.
  double ours = 1e9;
  double baseline = 1e9;
  for (int run = 0; run < 2; ++run) {
    auto start = Clock::now();
    auto count = qm::write_backup_zip(root, work / "ours.zip");
    if (!count) {
      std::fprintf(stderr, "backup failed: %s\n", count.error().c_str());
      return 1;
    }
    ours = std::min(ours, seconds_since(start));
    // zip adds to an archive that already exists, so the previous run's file must go for the
    // second run to do the full work. This happens before the clock starts.
    fs::remove(work / "base.zip");
    start = Clock::now();
    // Changing into the root keeps the entry names relative to it, and the quotes are needed for
    // the space in the folder name.
    const std::string zip = "cd '" + root.string() + "' && zip -6 -r -X -q '" +
                            (work / "base.zip").string() + "' Tasks Archive .quillmark";
    if (std::system(zip.c_str()) != 0) return 1;
    // The time includes starting the shell and zip, as the clock runs around the whole command.
    baseline = std::min(baseline, seconds_since(start));
  }
  std::printf("backup of 10,000 files: %.3f s, zip -6 -r -X: %.3f s, ratio %.2fx (goal <= 1.0x)\n",
              ours, baseline, ours / baseline);

  // A 512 MiB file under Archive: the peak memory should not grow with it.
  fs::remove_all(root / "Tasks");
  fs::remove_all(root / "Archive");
  {
    std::ofstream big(root / "Archive/big.md", std::ios::binary);
    std::string block(1 << 20, '\0');
    for (auto& c : block) c = static_cast<char>('a' + gen() % 26);
    for (int i = 0; i < 512; ++i)
      big.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  // The peak already includes the backups timed above, so the difference shows only what this call
  // needs beyond them.
  const long before = max_rss_kib();
  auto count = qm::write_backup_zip(root, work / "big.zip");
  const long after = max_rss_kib();
  if (!count) {
    std::fprintf(stderr, "backup failed: %s\n", count.error().c_str());
    return 1;
  }
  std::printf(
      "memory for a 512 MiB file: peak grew by %ld KiB, ratio %.4f of the file size "
      "(goal: flat)\n",
      after - before, static_cast<double>(after - before) / (512.0 * 1024));
  fs::remove_all(work);
  return 0;
}
