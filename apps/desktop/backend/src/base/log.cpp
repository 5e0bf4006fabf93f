/*
 * Writes log entries to stderr and, once a folder is set, to app.log in it, keeping one older file
 * as app.1.log. init_logging_in() makes the folder, stores it and writes the first entry; before
 * that, append_log_line() only echoes. The stored folder and the file work each have their own
 * mutex, and the two are not held together.
 */
#include "base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "base/app_dirs.h"
#include "base/app_identity.h"
#include "base/crash_capture.h"
#include "util/utf8.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

std::mutex g_folder_mutex;
std::optional<fs::path> g_folder;

// Held over the size check, rotation and append so two threads past the limit
// cannot both rotate (the second would move a fresh app.log over the previous one).
std::mutex g_rotation_mutex;

// Gives up silently on an error other than an interruption, so a line may end up written in part.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void echo_to_stderr(std::string_view level, std::string_view text) {
  std::string echo;
  echo.reserve(level.size() + text.size() + 2);
  echo.append(level).append(" ").append(text).append("\n");
  // Sent from one buffer, so level and text normally leave in a single write and lines of
  // different threads are less likely to mix.
  write_all(STDERR_FILENO, echo);
}

}  // namespace

std::string format_log_timestamp(std::time_t seconds) {
  if (seconds < 0) seconds = 0;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return buffer;
}

std::string clean_log_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      // A CR LF pair counts as one break: "a\r\nb" becomes "a | b", with a single mark.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += " | ";
    } else if (c == '\n') {
      out += " | ";
    } else if (c == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += " | ";  // U+2028, U+2029
      i += 2;
    } else if (c < 0x20 || c == 0x7F) {
      // Tabs land here as well.
      out += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += ' ';  // C1 controls U+0080..U+009F
      ++i;
    } else {
      // Other bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole: C2 A9 stays, since
      // its second byte is above 9F.
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<fs::path> current_log_folder() {
  std::lock_guard lock(g_folder_mutex);
  return g_folder;
}

void append_log_line(std::string_view level, std::string_view text) {
  try {
    echo_to_stderr(level, text);
    const auto folder = current_log_folder();
    if (!folder) return;
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::string line = format_log_timestamp(now);
    line.append(" ").append(level).append(" ").append(clean_log_text(text)).append("\n");

    const fs::path log_path = *folder / "app.log";
    std::lock_guard lock(g_rotation_mutex);
    struct stat info {};
    if (::stat(log_path.c_str(), &info) == 0) {
      const auto size = static_cast<std::uintmax_t>(info.st_size);
      // With 1,048,000 bytes in the file, a line of 600 would make 1,048,600, over the limit of
      // 1,048,576, so the file is renamed and replaces the previous app.1.log. An empty file is
      // not rotated, even for a line that exceeds the limit alone.
      if (size > 0 && size + line.size() > kLogSizeLimit) {
        ::rename(log_path.c_str(), (*folder / "app.1.log").c_str());
      }
    }
    // Opened anew for each entry, so the line after a rotation goes to a fresh app.log and not to
    // the renamed file.
    const int fd = ::open(log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    write_all(fd, line);
    ::close(fd);
  } catch (...) {
    // Logging never reports a failure to its caller.
  }
}

void init_logging_in(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return;
  ::chmod(folder.c_str(), 0700);
  {
    std::lock_guard lock(g_folder_mutex);
    g_folder = folder;
  }
  install_crash_capture(folder);
  // Has to follow the storing of the folder, or this entry would reach stderr only.
  append_log_line("INFO", std::string(kProductName) + " " + std::string(kAppVersion) + " started");
}

void init_logging() {
  auto folder = app_log_dir();
  if (!folder) return;
  init_logging_in(*folder);
}

void stop_logging_for_tests() {
  std::lock_guard lock(g_folder_mutex);
  g_folder.reset();
}

void log_renderer_error(std::string_view report) {
  append_log_line("RENDERER", utf8::take_scalars(report, kRendererReportLimit));
}

}  // namespace qm
