// Task-folder benchmarks. Each prints its time as a ratio to a baseline measured in the same
// run on the same files:
//   vault-read: vault_read_markdown_files over 10,000 task files in 120 month folders against
//               find | xargs cat plus find | xargs sha256sum (warm cache; goal at most 1.5x)
//   vault-write: 1,000 guarded updates against a minimal write + fsync + rename + fsync-folder
//               loop (goal at most 1.2x)
// Usage: vault-bench [scratch folder on the disk to measure]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "util/json_text.h"
#include "vault/content_hash.h"
#include "vault/granted_roots.h"
#include "vault/guarded_write.h"
#include "vault/listing_cache.h"
#include "vault/task_listing.h"

namespace fs = std::filesystem;

namespace {

double seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median_of(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(seconds(run));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string task_text(int i) {
  std::string text = "---\nid: task-" + std::to_string(i) + "\ntitle: \"Task number " +
                     std::to_string(i) +
                     "\"\nquadrant: 2\nstatus: completed\nschema_version: 1\n---\n# Task\n\n";
  while (text.size() < 1500) text += "Some notes about the task, written over several lines.\n";
  return text;
}

void write_plain(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int run_shell(const std::string& command) {
  return std::system(command.c_str());
}

void bench_read(const fs::path& scratch) {
  const fs::path root = scratch / "read-vault";
  fs::remove_all(root);
  for (int i = 0; i < 10000; ++i) {
    const int month = i % 120;
    const fs::path folder = root / "Tasks/completed" /
                            (std::to_string(2015 + month / 12) + "-" + (month % 12 < 9 ? "0" : "") +
                             std::to_string(month % 12 + 1));
    if (i < 120) fs::create_directories(folder);
    write_plain(folder / ("task-" + std::to_string(i) + ".md"), task_text(i));
  }
  qm::granted_roots().grant_chosen(root);
  auto ours = [&] {
    qm::task_listing_cache().forget();  // every file read, as when a folder is opened
    auto root_path = qm::resolve_vault_root(root.string());
    if (!root_path) std::abort();
    auto answer = qm::task_files_answer(*root_path);
    if (!answer || qm::prewritten_text(*answer)->size() < 10000 * 1500) std::abort();
  };
  const std::string find =
      "cd '" + root.string() + "' && find Tasks -name '*.md' -print0 | xargs -0 ";
  auto baseline = [&] {
    if (run_shell(find + "cat >/dev/null") != 0) std::abort();
    if (run_shell(find + "sha256sum >/dev/null") != 0) std::abort();
  };
  ours();  // warm the cache
  baseline();
  const double ours_s = median_of(5, ours);
  const double base_s = median_of(5, baseline);
  std::printf("vault-read: %.2fx (ours %.1f ms, find+cat+sha256sum %.1f ms; goal <= 1.5x)\n",
              ours_s / base_s, ours_s * 1000, base_s * 1000);

  // Listing again after one save (the page's re-read after a change): only that file is read.
  auto root_path = qm::resolve_vault_root(root.string());
  if (!root_path) std::abort();
  std::this_thread::sleep_for(
      std::chrono::milliseconds(qm::ListingCache::kSettleMarginNs / 1'000'000 + 100));
  if (!qm::read_task_files(*root_path)) std::abort();
  // The walk and reads alone (the answer's JSON is the same either way).
  auto listing = [&] {
    auto list = qm::read_task_files(*root_path);
    if (!list || list->files.size() != 10000) std::abort();
  };
  const double first_s = median_of(5, [&] {
    qm::task_listing_cache().forget();
    listing();
  });
  int round = 0;
  const double reread_s = median_of(5, [&] {
    write_plain(root / "Tasks/completed/2015-01/task-0.md", task_text(round++));
    listing();
  });
  std::printf(
      "vault-reread: listing after one file changed %.1f ms against a first listing %.1f ms "
      "(without the answer's JSON), ratio %.2fx (no goal)\n",
      reread_s * 1000, first_s * 1000, reread_s / first_s);
  fs::remove_all(root);
}

void bench_write(const fs::path& scratch) {
  const fs::path root = scratch / "write-vault";
  fs::remove_all(root);
  fs::create_directories(root / "Tasks/active");
  constexpr int kUpdates = 1000;
  const std::string relative = "Tasks/active/task.md";
  std::string hash;
  {
    auto first = qm::write_task_file(root, relative, task_text(0), std::nullopt, std::nullopt);
    hash = first->content_hash;
  }
  // The two loops take turns in batches so that disk noise from other work hits both alike.
  constexpr int kBatch = 50;
  int update = 0;
  auto ours = [&] {
    for (int i = 0; i < kBatch; ++i, ++update) {
      auto result = qm::write_task_file(root, relative, task_text(update), relative, hash);
      if (!result || result->conflict_path) std::abort();
      hash = result->content_hash;
    }
  };
  const fs::path folder = root / "Tasks/active";
  const fs::path target = folder / "plain.md";
  const fs::path temp = folder / "plain.md.tmp";
  int plain = 0;
  auto baseline = [&] {
    for (int i = 0; i < kBatch; ++i, ++plain) {
      const std::string text = task_text(plain);
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
          ::fsync(fd) != 0) {
        std::abort();
      }
      ::close(fd);
      if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::fsync(dir);
      ::close(dir);
    }
  };
  double ours_s = 0;
  double base_s = 0;
  for (int batch = 0; batch < kUpdates / kBatch; ++batch) {
    ours_s += seconds(ours);
    base_s += seconds(baseline);
  }
  std::printf(
      "vault-write: %.2fx (ours %.1f ms, plain write+fsync+rename %.1f ms per 1,000; "
      "goal <= 1.2x)\n",
      ours_s / base_s, ours_s * 1000, base_s * 1000);
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path scratch =
      fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::current_path() / "bench-scratch");
  fs::create_directories(scratch);
  qm::load_vault_roots(scratch / "vault-roots.json");
  bench_read(scratch);
  bench_write(scratch);
  fs::remove_all(scratch);
  return 0;
}
