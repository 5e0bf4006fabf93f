#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace qm {

inline constexpr std::chrono::milliseconds kQuitWatchdogDelay{4000};

struct QuitSteps {
  std::function<void()> save_window_state;
  // Sends app-quit-requested; false when the page cannot be reached.
  std::function<bool()> send_quit_event;
  // Ends the process with exit code 0; the default is _exit(0), safe from any thread.
  std::function<void()> exit_process;
  std::chrono::milliseconds watchdog_delay = kQuitWatchdogDelay;
};

void exit_process_now();

// Tray Quit: once per process. Saves the geometry, asks the page to settle and quit,
// and starts a detached watchdog that ends the process after the delay regardless.
// Answers false when a quit was already requested.
bool request_quit(std::atomic<bool>& quit_requested, const QuitSteps& steps);

}  // namespace qm
