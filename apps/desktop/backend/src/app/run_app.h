#pragma once

#include <string>
#include <vector>

#include "platform/desktop_shell.h"

namespace qm {

inline constexpr int kFatalExitCode = 101;

// Start-up: builds the compiled-in configuration on its own thread, claims the single
// instance, assembles the shell and runs it. Answers the process's exit code.
int run_app(const platform::ShellFactory& make_shell, const std::vector<std::string>& args);

}  // namespace qm
