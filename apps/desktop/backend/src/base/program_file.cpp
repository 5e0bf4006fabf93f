/*
 * Reads the running program's path from /proc once, keeps it for the life of the process, and
 * checks on each request that a regular file is there. The first call of start_path() fixes the
 * answer, a failure included.
 */
#include "base/program_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr char kRunningProgram[] = "/proc/self/exe";
constexpr std::string_view kDeletedMark = " (deleted)";

// The link names the running file itself (a path that really ends in the mark).
bool names_running_file(const std::string& path) {
  struct stat running {};
  struct stat named {};
  return ::stat(kRunningProgram, &running) == 0 && ::stat(path.c_str(), &named) == 0 &&
         running.st_dev == named.st_dev && running.st_ino == named.st_ino;
}

Result<fs::path> read_start_path() {
  std::error_code error;
  std::string text = fs::read_symlink(kRunningProgram, error).string();
  if (error) return fail("read " + std::string(kRunningProgram) + ": " + error.message());
  // For "/opt/app (deleted)" the lookup of that text normally fails, so the mark is cut and
  // "/opt/app" remains. A file really named so has the same device and inode as the running one
  // and keeps its name.
  if (text.ends_with(kDeletedMark) && !names_running_file(text)) {
    text.resize(text.size() - kDeletedMark.size());
  }
  if (text.empty() || text.front() != '/') return fail("the program file is unknown");
  return fs::path(text);
}

const Result<fs::path>& start_path() {
  static const Result<fs::path> path = read_start_path();
  return path;
}

}  // namespace

void remember_program_file() {
  static_cast<void>(start_path());
}

Result<fs::path> program_file() {
  const auto& path = start_path();
  if (!path) return fail(path.error());
  struct stat info {};
  // lstat does not follow links, so a symbolic link now at the path is refused.
  if (::lstat(path->c_str(), &info) != 0) {
    return fail("read " + path->string() + ": " + errno_text(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(path->string() + " is not a regular file");
  return *path;
}

}  // namespace qm
