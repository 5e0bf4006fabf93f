/*
 * Records fatal failures in the log before the process ends. Uncaught exceptions go through
 * on_terminate, which uses the normal logger; fatal signals go through on_fatal_signal, which
 * builds its line in stack buffers and writes it with raw system calls. install_crash_capture must
 * run first, because it stores the log path the signal path depends on. log_panic serves callers
 * that caught a failure themselves and carry on.
 */
#include "base/crash_capture.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>

#include "base/log.h"

namespace qm {

namespace {

constexpr int kMaxFrames = 64;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Prepared before any crash so the signal handler only uses async-signal-safe calls.
char g_log_path[4096] = {};
std::terminate_handler g_previous_terminate = nullptr;
bool g_installed = false;

std::string current_backtrace() {
  std::array<void*, kMaxFrames> frames{};
  const int count = ::backtrace(frames.data(), kMaxFrames);
  // backtrace_symbols returns one allocated block holding both the pointers and the strings, so a
  // single free releases it all. It can be null, in which case each frame prints as "?".
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames.data(), count),
                                                       &std::free);
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '\n';
    text += std::to_string(i) + ": ";
    text += symbols ? symbols.get()[i] : "?";
  }
  return text;
}

void on_terminate() {
  std::string message = "a panic with no message";
  // Null when terminate was called with no exception in flight; the default message then stays, as
  // it does for a thrown type not derived from std::exception.
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
  }
  append_log_line("PANIC", panic_text(message, {}));
  if (g_previous_terminate != nullptr) g_previous_terminate();
  // Reached if there is no previous handler or it returns. Abort raises SIGABRT, so
  // on_fatal_signal then adds its own line.
  std::abort();
}

// --- async-signal-safe pieces -------------------------------------------------

struct SafeBuffer {
  // A frame takes at most 108 bytes (index, address, 63-character name, offset), so 64 frames need
  // 6912 of these 8192. Text beyond the end is dropped.
  char data[8192];
  std::size_t size = 0;
  void add(const char* text) {
    for (; *text != '\0' && size < sizeof data; ++text) data[size++] = *text;
  }
  // Digits are produced lowest first and then copied out in reverse, after padding with zeros up
  // to min_width: 7 in base 10 with width 2 is held as "7", "0" and written as "07".
  void add_unsigned(unsigned long long value, int base, int min_width = 1) {
    char digits[32];
    int n = 0;
    do {
      const int d = static_cast<int>(value % base);
      digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
      value /= base;
    } while (value != 0 && n < 32);
    while (n < min_width && n < 32) digits[n++] = '0';
    while (n > 0 && size < sizeof data) data[size++] = digits[--n];
  }
};

// Writes UTC as YYYY-MM-DDTHH:MM:SSZ by plain arithmetic, since the library's calendar functions
// are not async-signal-safe.
void add_timestamp(SafeBuffer& out) {
  long long seconds = ::time(nullptr);
  if (seconds < 0) seconds = 0;
  // Civil date from days since 1970 (proleptic Gregorian).
  long long days = seconds / 86400;
  const long long rest = seconds % 86400;
  // Moves day zero from 1970-01-01 to 0000-03-01. Years then start in March, which puts the leap
  // day last.
  days += 719468;
  // The calendar repeats every 400 years, or 146097 days. For 1970-01-01 the shifted count 719468
  // gives era 4 and day 135080 within it.
  const long long era = days / 146097;
  const long long doe = days - era * 146097;
  // Takes out the leap days before dividing by 365: day 135080 gives year 369 of the era, so 1969
  // in March-based years.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long year = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five of them span 153 days. Day 306 of the year gives month
  // 10 and day 1, which is January 1.
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so 1969 becomes 1970 here.
  if (month <= 2) ++year;
  out.add_unsigned(year, 10, 4);
  out.add("-");
  out.add_unsigned(month, 10, 2);
  out.add("-");
  out.add_unsigned(day, 10, 2);
  out.add("T");
  out.add_unsigned(rest / 3600, 10, 2);
  out.add(":");
  out.add_unsigned(rest / 60 % 60, 10, 2);
  out.add(":");
  out.add_unsigned(rest % 60, 10, 2);
  out.add("Z");
}

// The file each frame lies in and its offset there, so a crash line can be resolved
// with addr2line although addresses move from run to run.
struct FrameModule {
  char name[64] = {};
  unsigned long long offset = 0;
};

// Moves the caller's pointer to the first character that is not a lowercase hex digit: "7f-" gives
// 127 and stops at the dash.
unsigned long long parse_hex(const char*& p) {
  unsigned long long value = 0;
  for (;; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
    else return value;
  }
}

// One line of /proc/self/maps: "start-end perms offset dev inode path".
void match_maps_line(const char* text, void* const* frames, FrameModule* modules, int count) {
  const char* p = text;
  const unsigned long long start = parse_hex(p);
  if (*p++ != '-') return;
  const unsigned long long end = parse_hex(p);
  while (*p == ' ') ++p;
  while (*p != ' ' && *p != '\0') ++p;  // perms
  while (*p == ' ') ++p;
  const unsigned long long file_offset = parse_hex(p);
  for (int field = 0; field < 2; ++field) {  // dev, inode
    while (*p == ' ') ++p;
    while (*p != ' ' && *p != '\0') ++p;
  }
  while (*p == ' ') ++p;
  // Keeps what follows the last slash, so /usr/lib/libc.so.6 becomes libc.so.6. Mappings with no
  // name are skipped below.
  const char* name = p;
  for (const char* q = p; *q != '\0'; ++q)
    if (*q == '/') name = q + 1;
  if (*name == '\0') return;
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<unsigned long long>(frames[i]);
    if (address < start || address >= end) continue;
    // With start 0x7000 and file offset 0x1000, address 0x7234 becomes 0x1234.
    modules[i].offset = address - start + file_offset;
    std::size_t n = 0;
    for (; name[n] != '\0' && n + 1 < sizeof modules[i].name; ++n) modules[i].name[n] = name[n];
    modules[i].name[n] = '\0';
  }
}

// Reads with open and read into stack buffers because streams may allocate memory. If the open
// fails, the names stay empty and the crash line shows bare addresses.
void find_frame_modules(void* const* frames, FrameModule* modules, int count) {
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char chunk[4096];
  char current[512];
  // Lives outside the read loop so a line split between two chunks is joined again. Characters
  // past 511 are dropped until the next newline.
  std::size_t used = 0;
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[i] == '\n') {
        current[used] = '\0';
        match_maps_line(current, frames, modules, count);
        used = 0;
      } else if (used + 1 < sizeof current) {
        current[used++] = chunk[i];
      }
    }
  }
  ::close(fd);
}

void on_fatal_signal(int signal_number) {
  SafeBuffer line;
  add_timestamp(line);
  line.add(" PANIC fatal signal ");
  line.add_unsigned(static_cast<unsigned>(signal_number), 10);
  line.add(" (");
  line.add(sigdescr_np(signal_number) ? sigdescr_np(signal_number) : "?");
  line.add(")");
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  FrameModule modules[kMaxFrames];
  find_frame_modules(frames, modules, count);
  for (int i = 0; i < count; ++i) {
    line.add(" | ");
    line.add_unsigned(static_cast<unsigned>(i), 10);
    line.add(": 0x");
    line.add_unsigned(reinterpret_cast<unsigned long long>(frames[i]), 16);
    if (modules[i].name[0] != '\0') {
      line.add(" ");
      line.add(modules[i].name);
      line.add("+0x");
      line.add_unsigned(modules[i].offset, 16);
    }
  }
  // The copy for stderr starts at byte 21, past the 20-character timestamp and the space after it.
  line.add("\n");
  ::write(STDERR_FILENO, line.data + 21, line.size - 21);
  const int fd = ::open(g_log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::write(fd, line.data, line.size);
    ::close(fd);
  }
  // Let the default action end the process with the signal.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

std::string panic_text(std::string_view message, std::string_view location) {
  std::string text(message);
  if (!location.empty()) text.append(" at ").append(location);
  text += '\n';
  text += current_backtrace();
  return text;
}

void log_panic(std::string_view message, std::string_view location) {
  append_log_line("PANIC", panic_text(message, location));
}

void install_crash_capture(const std::filesystem::path& log_folder) {
  const std::string path = (log_folder / "app.log").string();
  if (path.size() >= sizeof g_log_path) return;
  // Runs before the g_installed test, so a later call can change the log path without installing
  // the handlers again.
  std::memcpy(g_log_path, path.c_str(), path.size() + 1);
  if (g_installed) return;
  // A second installation would save on_terminate as its own previous handler, and it would then
  // call itself without end.
  g_installed = true;
  // backtrace() loads libgcc on first use; do it now, outside any signal handler.
  void* warm[1];
  ::backtrace(warm, 1);
  g_previous_terminate = std::set_terminate(on_terminate);
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action on entry, so the same fault inside the handler ends
  // the process instead of looping. SA_NODEFER leaves the signal unblocked, so the final raise
  // acts at once.
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal_number : kFatalSignals) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace qm
