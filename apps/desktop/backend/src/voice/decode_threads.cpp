/*
 * Chooses a thread count from the processors this process may use and the current system load.
 * whisper_thread_count gathers the numbers, busy_processors parses the load text, and
 * decode_threads_for does the arithmetic.
 */
#include "voice/decode_threads.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace qm::voice {

namespace {

// Cuts the next field off the front of `text`, so repeated calls walk the line; at the end it
// returns an empty field.
std::string_view next_field(std::string_view& text) {
  const auto start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  const auto end = std::min(text.find_first_of(" \t\n"), text.size());
  const auto field = text.substr(0, end);
  text.remove_prefix(end);
  return field;
}

// The whole field must parse: "3x" and an empty field give none.
template <class Number>
std::optional<Number> number(std::string_view field) {
  Number value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> busy_processors(std::string_view loadavg) {
  const auto load = number<double>(next_field(loadavg));
  (void)next_field(loadavg);  // five minutes
  (void)next_field(loadavg);  // fifteen minutes
  const auto tasks = next_field(loadavg);
  const auto slash = tasks.find('/');
  if (!load || !std::isfinite(*load) || *load < 0 || slash == std::string_view::npos)
    return std::nullopt;
  const auto running = number<long>(tasks.substr(0, slash));
  if (!running || *running < 1 || !number<long>(tasks.substr(slash + 1))) return std::nullopt;
  // "0.50 0.40 0.30 3/500 1234" gives max(0.5, 3 - 1) = 2.
  return std::max(*load, static_cast<double>(*running - 1));
}

int decode_threads_for(int allowed, int online, double busy) {
  const double idle = std::max(online, allowed) - std::max(busy, 0.0);
  // With 8 allowed, 8 online and 2.5 busy, 5.5 are idle and 5 threads result; with 20 busy the
  // clamp still leaves 1.
  const double usable = std::min(static_cast<double>(allowed), std::floor(idle));
  return static_cast<int>(std::clamp(usable, 1.0, static_cast<double>(kMaxDecodeThreads)));
}

int whisper_thread_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 4;
  const int allowed = CPU_COUNT(&set);
  if (allowed < 1) return 4;
  std::ifstream file("/proc/loadavg");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto busy = busy_processors(text);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  // Without a usable load figure every allowed processor counts as idle. An unreadable file ends
  // here too, as its empty text doesn't parse.
  if (!busy || online < 1) return std::min(allowed, kMaxDecodeThreads);
  return decode_threads_for(allowed, static_cast<int>(online), *busy);
}

}  // namespace qm::voice
