#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/services.h"

namespace qm {

class TaskRuntime;
struct ShellState;

// What command bodies may reach: platform services, the runtime, the UI thread and
// the page's event channel. One per process; owned by the entry point.
struct AppContext {
  platform::Services services;
  TaskRuntime* runtime = nullptr;
  // Runs a function on the UI thread (immediately in the headless harness).
  std::function<void(std::function<void()>)> post_to_ui;
  // Sends a named event with a JSON payload to the page (dropped when headless).
  std::function<void(std::string_view, const nlohmann::json&)> emit;
  // Ends the program with an exit code: the UI loop stops, then the process exits.
  // Callable from any thread; unset when headless.
  std::function<void(int)> exit_app;
  bool headless = true;
  // Quit, Quick Add, shortcut and notification state; set by the shell that owns the
  // context and read only by the shell's own commands.
  std::shared_ptr<ShellState> shell;
};

}  // namespace qm
