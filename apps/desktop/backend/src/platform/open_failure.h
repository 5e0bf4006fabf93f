#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// What the desktop was asked to open.
enum class OpenTarget { Folder, TextFile, WebAddress };

// Why the desktop's program for `target` did not start, in plain words with what to do.
// Each is a cause for the caller's "open {path}: " prefix.
std::string no_program_text(OpenTarget target);
std::string needs_terminal_text(OpenTarget target);
std::string program_failed_text(OpenTarget target, std::string_view program,
                                std::string_view cause);

}  // namespace qm::platform
