#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

// The Exec value that starts `program` with no arguments: the path in double quotes,
// with the Desktop Entry escapes for quoted arguments, %, and string values. A path that
// is not UTF-8 or holds a line break or another control character is refused.
Result<std::string> desktop_exec_for(const std::filesystem::path& program);

// The whole autostart entry for an Exec value.
std::string autostart_entry_text(std::string_view exec);

struct AutostartEntry {
  std::optional<std::string> exec;  // as written in the file, trimmed
  bool hidden = false;              // Hidden=true
  bool autostart_disabled = false;  // X-GNOME-Autostart-enabled=false
};

// Reads the [Desktop Entry] group; fails when the text is no desktop entry.
Result<AutostartEntry> parse_desktop_entry(std::string_view text);

}  // namespace qm
