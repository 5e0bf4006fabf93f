/*
 * Turns launch at login on and off through one desktop entry file in the user's autostart folder,
 * and reports whether it is on. The file is the only record of the setting: every answer comes
 * from reading it and comparing its Exec text with the one built for the program. Each change is
 * read back before it counts as done. The overloads without a target find the entry path and the
 * running program, then hand over to those that take one.
 */
#include "app/launch_at_login.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/app_dirs.h"
#include "base/app_identity.h"
#include "base/file_io.h"
#include "base/program_file.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Checked after each chunk is appended, so exactly 65536 bytes still pass and one more is refused.
constexpr std::size_t kEntrySizeLimit = 64 * 1024;

// The whole file, or no value when it does not exist.
Result<std::optional<std::string>> read_entry_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(errno_text(errno));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      const int code = errno;
      ::close(fd);
      return fail(errno_text(code));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kEntrySizeLimit) {
      ::close(fd);
      return fail("the file is larger than an autostart entry can be");
    }
  }
  ::close(fd);
  return std::optional<std::string>(std::move(text));
}

// Temporary sibling, flushed, then renamed over the entry.
Status replace_file(const fs::path& path, std::string_view bytes) {
  // The temporary file sits in the same folder because rename replaces a file atomically only
  // within one file system. The process id keeps two running copies from writing to the same
  // temporary file.
  const fs::path temp = path.string() + "." + std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno_text(errno));
  Status written = write_all(fd, bytes);
  // Flushed before the rename, so a crash cannot leave the entry's name pointing at contents that
  // never reached the disk.
  if (written && ::fsync(fd) != 0) written = fail(errno_text(errno));
  // The descriptor is closed even after a failed write, but the earlier error is the one kept.
  if (::close(fd) != 0 && written) written = fail(errno_text(errno));
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) written = fail(errno_text(errno));
  if (!written) ::unlink(temp.c_str());
  return written;
}

Result<AutostartTarget> running_target() {
  auto entry = autostart_entry_path();
  if (!entry) return fail(entry.error());
  auto program = current_executable();
  if (!program) return fail(program.error());
  return AutostartTarget{*entry, *program};
}

}  // namespace

nlohmann::ordered_json to_json(const StartupState& state) {
  nlohmann::ordered_json out;
  out["supported"] = state.supported;
  out["enabled"] = state.enabled;
  out["message"] = state.message;
  return out;
}

Result<fs::path> autostart_entry_path() {
  auto base = xdg_base_dir("XDG_CONFIG_HOME", ".config");
  if (!base) return fail("find the autostart folder: " + base.error());
  return *base / "autostart" / (std::string(kAppIdentifier) + ".desktop");
}

Result<fs::path> current_executable() {
  auto program = program_file();
  if (!program) return fail("resolve current executable for startup: " + program.error());
  return *program;
}

Result<std::optional<AutostartEntry>> read_autostart_entry(const fs::path& entry) {
  auto text = read_entry_file(entry);
  if (!text) return fail("read the autostart entry: " + text.error());
  // The outer Result carries read and parse failures; the empty optional inside it means there is
  // no file, which is not an error.
  if (!*text) return std::optional<AutostartEntry>();
  auto parsed = parse_desktop_entry(**text);
  if (!parsed) return fail("read the autostart entry: " + parsed.error());
  return std::optional<AutostartEntry>(std::move(*parsed));
}

bool autostart_entry_matches(const AutostartEntry& entry, const fs::path& program) {
  if (!entry.exec || entry.exec->empty() || entry.hidden || entry.autostart_disabled) return false;
  auto expected = desktop_exec_for(program);
  // This compares text, not meaning: an Exec with an extra argument or an unquoted path does not
  // match, even if it starts the same program.
  return expected && *entry.exec == *expected;
}

Status set_launch_at_login(const AutostartTarget& target, bool enabled) {
  if (!enabled) {
    if (::unlink(target.entry.c_str()) != 0) {
      // An entry that is already gone is the wanted outcome, so switching off twice succeeds.
      if (errno == ENOENT) return ok();
      return fail("remove the autostart entry: " + errno_text(errno));
    }
    auto back = read_autostart_entry(target.entry);
    if (!back) return fail(back.error());
    if (*back) return fail("The autostart entry was removed but is still there.");
    return ok();
  }
  auto exec = desktop_exec_for(target.program);
  if (!exec) return fail("resolve current executable for startup: " + exec.error());
  std::error_code error;
  fs::create_directories(target.entry.parent_path(), error);
  if (error) return fail("open the autostart folder: " + error.message());
  if (auto written = replace_file(target.entry, autostart_entry_text(*exec)); !written) {
    return fail("write the autostart entry: " + written.error());
  }
  // Reading back goes through the same parser and match as the state query, so success here means
  // the entry just read would be reported as enabled.
  auto back = read_autostart_entry(target.entry);
  if (!back) return fail(back.error());
  if (!*back) return fail("The autostart entry was written but could not be read back.");
  if (!autostart_entry_matches(**back, target.program)) {
    return fail("The autostart entry was written but read back as an unexpected command: " +
                (*back)->exec.value_or(""));
  }
  return ok();
}

Result<StartupState> launch_at_login_state(const AutostartTarget& target) {
  auto entry = read_autostart_entry(target.entry);
  if (!entry) return fail(entry.error());
  StartupState state;
  // A missing entry gives enabled = false, while one that cannot be read or parsed has already
  // returned an error above.
  state.enabled = *entry && autostart_entry_matches(**entry, target.program);
  return state;
}

Status set_launch_at_login(bool enabled) {
  auto target = running_target();
  if (!target) return fail(target.error());
  return set_launch_at_login(*target, enabled);
}

Result<StartupState> launch_at_login_state() {
  auto entry = autostart_entry_path();
  if (!entry) return fail(entry.error());
  // Read ahead of resolving the program, so a broken entry is reported first; the call at the end
  // reads it again for the answer.
  auto read = read_autostart_entry(*entry);
  if (!read) return fail(read.error());
  auto program = current_executable();
  if (!program) return fail(program.error());
  return launch_at_login_state(AutostartTarget{*entry, *program});
}

Status carry_over_launch_at_login() {
  return ok();
}

}  // namespace qm
