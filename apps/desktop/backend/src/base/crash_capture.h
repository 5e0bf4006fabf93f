#pragma once

#include <filesystem>
#include <string>

namespace qm {

// Installs the terminate handler and fatal-signal handlers that write a PANIC line
// (message, location when known, backtrace) to app.log in `log_folder`.
void install_crash_capture(const std::filesystem::path& log_folder);

// Text of a PANIC entry for a caught failure: "{message} at {file}:{line}\n{backtrace}".
std::string panic_text(std::string_view message, std::string_view location);

// Logs a failure caught at a task boundary with the current backtrace.
void log_panic(std::string_view message, std::string_view location = {});

}  // namespace qm
