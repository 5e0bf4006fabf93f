/*
 * Builds the names of trashed files from the original name, the deletion time and an attempt
 * number.
 */
#include "vault/trash_names.h"

#include <chrono>

#include "util/utf8.h"

namespace qm {

std::string trash_stem(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // Only the last dot counts: "a.b.md" gives "a.b", while ".md" is kept whole.
  const auto dot = name.rfind('.');
  // A leading dot starts a hidden name, not an extension.
  const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
  if (stem.empty() || !utf8::is_valid(stem)) return "task";
  return stem;
}

std::string trash_file_name(std::string_view stem, std::int64_t seconds, std::uint64_t attempt) {
  std::string name(stem);
  name += "--deleted-";
  name += std::to_string(seconds < 0 ? 0 : seconds);
  // With stem "Plan", seconds 5 and attempt 3 the result is "Plan--deleted-5-3.md".
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += ".md";
  return name;
}

std::int64_t trash_seconds_now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  return seconds < 0 ? 0 : seconds;
}

}  // namespace qm
