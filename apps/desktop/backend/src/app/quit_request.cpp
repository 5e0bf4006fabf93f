#include "app/quit_request.h"

#include <unistd.h>

#include <cstdio>
#include <thread>

namespace qm {

void exit_process_now() {
  std::fflush(nullptr);
  // exit() from a side thread would run static destructors under the running GTK loop.
  ::_exit(0);
}

bool request_quit(std::atomic<bool>& quit_requested, const QuitSteps& steps) {
  if (quit_requested.exchange(true)) return false;
  if (steps.save_window_state) steps.save_window_state();
  auto exit_process =
      steps.exit_process ? steps.exit_process : std::function<void()>(exit_process_now);
  if (!steps.send_quit_event || !steps.send_quit_event()) {
    exit_process();
    return true;
  }
  std::thread([exit_process, delay = steps.watchdog_delay] {
    std::this_thread::sleep_for(delay);
    exit_process();
  }).detach();
  return true;
}

}  // namespace qm
