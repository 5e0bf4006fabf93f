#include "app/page_load.h"

#include <chrono>

#include "app/thread_pool.h"
#include "voice/recording.h"

namespace qm {

void on_page_loaded(AppContext& app) {
  // Stopping joins the capture thread, and a start in progress holds the slot for up to
  // 10 s: neither may hold up the UI thread.
  const auto loaded = std::chrono::steady_clock::now();
  auto end_recording = [loaded] { voice::cancel_recording_requested_before(loaded); };
  if (app.runtime != nullptr) {
    app.runtime->spawn(end_recording);
  } else {
    end_recording();
  }
}

}  // namespace qm
