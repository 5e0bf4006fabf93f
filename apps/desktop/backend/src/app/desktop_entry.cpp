/*
 * Writes and reads the text of an autostart desktop entry. One side turns a program path into an
 * Exec value and wraps it in a complete entry; the other parses an entry back into the few keys
 * that decide whether it starts anything. The parser leaves Exec in its escaped form, so it can be
 * compared with freshly built text without being unescaped.
 */
#include "app/desktop_entry.h"

#include "base/app_identity.h"
#include "util/utf8.h"

namespace qm {

namespace {

std::string_view trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

Result<std::string> desktop_exec_for(const std::filesystem::path& program) {
  const std::string& path = program.native();
  if (!utf8::is_valid(path)) return fail("the program's path is not UTF-8 text");
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F) {
      return fail("the program's path holds a line break or control character");
    }
  }
  // Quoting rule of Exec, then the escapes of every string value on top of it.
  std::string quoted = "\"";
  // For example, /opt/a$b becomes "/opt/a\$b" after the first pass, and the second pass doubles
  // the backslash to give "/opt/a\\$b". A percent sign is doubled because a single one would start
  // a field code.
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string autostart_entry_text(std::string_view exec) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         std::string(kProductName) +
         "\n"
         "Exec=" +
         std::string(exec) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

Result<AutostartEntry> parse_desktop_entry(std::string_view text) {
  if (!utf8::is_valid(text)) return fail("the entry is not UTF-8 text");
  AutostartEntry entry;
  bool in_main_group = false;
  bool found_group = false;
  bool seen_hidden = false;
  bool seen_autostart = false;
  while (!text.empty()) {
    const auto line_end = text.find('\n');
    // On a last line without a newline, line_end is npos: substr takes the whole rest and text
    // becomes empty, which ends the loop.
    std::string_view line = trim(text.substr(0, line_end));
    text = line_end == std::string_view::npos ? std::string_view() : text.substr(line_end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_main_group = line == "[Desktop Entry]";
      found_group = found_group || in_main_group;
      continue;
    }
    if (!in_main_group) continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trim(line.substr(0, equals));
    // Only the first equals sign splits the line, so a value may contain more of them.
    const std::string_view value = trim(line.substr(equals + 1));
    // A repeated key is invalid; the first one counts.
    if (key == "Exec" && !entry.exec) {
      entry.exec = std::string(value);
    } else if (key == "Hidden" && !seen_hidden) {
      // Set whatever the value is, so a later Hidden line cannot override the first one.
      seen_hidden = true;
      entry.hidden = value == "true";
    } else if (key == "X-GNOME-Autostart-enabled" && !seen_autostart) {
      seen_autostart = true;
      entry.autostart_disabled = value == "false";
    }
  }
  if (!found_group) return fail("the file has no [Desktop Entry] group");
  return entry;
}

}  // namespace qm
