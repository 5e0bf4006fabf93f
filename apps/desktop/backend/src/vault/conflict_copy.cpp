/*
 * Names and creates conflict copies beside a task file. Each operation reads the clock once, so
 * its attempts share one time stamp and differ only in the counter that `conflict_copy_name`
 * appends.
 */
#include "vault/conflict_copy.h"

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "util/utf8.h"

namespace qm {

namespace fs = std::filesystem;

std::uint64_t now_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// With "plan.md" and ms 1700, n = 0 gives "plan.conflict-1700.md" and n = 1 gives
// "plan.conflict-1700-2.md". A stem or extension that is not UTF-8 is replaced, so the name built
// here is valid text.
fs::path conflict_copy_name(const fs::path& file, std::uint64_t ms, std::size_t n) {
  const fs::path name = file.filename();
  std::string stem = name.stem().string();
  std::string extension = name.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  if (stem.empty() || !utf8::is_valid(stem)) stem = "task";
  if (extension.empty() || !utf8::is_valid(extension)) extension = "md";
  // Appended piece by piece: a temporary string put in front of another trips GCC 12's
  // overlap check (-Wrestrict) although nothing overlaps.
  std::string copy = std::move(stem);
  copy += ".conflict-";
  copy += std::to_string(ms);
  if (n > 0) {
    copy += '-';
    copy += std::to_string(n + 1);
  }
  copy += '.';
  copy += extension;
  return file.parent_path() / copy;
}

fs::path conflict_copy_path(const fs::path& file) {
  const std::uint64_t ms = now_ms();
  for (std::size_t n = 0;; ++n) {
    fs::path candidate = conflict_copy_name(file, ms, n);
    struct stat info {};
    // `lstat` makes a dangling link count as taken. Any failure ends the search, and the name is
    // not reserved.
    if (::lstat(candidate.c_str(), &info) != 0) return candidate;
  }
}

FileResult<fs::path> make_conflict_copy(const fs::path& source, const fs::path& beside) {
  const std::uint64_t ms = now_ms();
  auto copied =
      copy_to_new_file(source, [&](std::size_t n) { return conflict_copy_name(beside, ms, n); });
  if (copied) return copied;
  FileError error = copied.error();
  // An error about the source names no copy, so a currently free copy name is put in its place.
  if (error.path == source) error.path = conflict_copy_path(beside);
  return std::unexpected(std::move(error));
}

}  // namespace qm
