#pragma once

#include <chrono>
#include <string>

#include "ai/pro/browser_sign_in.h"
#include "ai/pro/pending_sign_in.h"
#include "platform/loopback_listener.h"
#include "util/result.h"

namespace qm::pro {

struct CallbackWaitLimits {
  std::chrono::milliseconds deadline{300'000};  // the whole wait
  std::chrono::milliseconds poll{250};          // how often the cancel flag is looked at
  std::chrono::milliseconds read{10'000};       // one request line, start to end
};

// Up to 8,192 bytes of the first line (carriage returns dropped), read within `limit`; a
// set flag ends the reading early. Nothing on a read failure, the time limit or cancel.
std::optional<std::string> read_request_line(platform::LoopbackConnection& connection,
                                             const CallbackWaitLimits& limits,
                                             const std::atomic<bool>& cancelled);

// Blocking: serves the listener one connection at a time until a usable callback, the
// deadline or the flag. Answers every connection with a page. The code, or the error text.
Result<std::string> wait_for_sign_in_callback(const BrowserSignIn& sign_in,
                                              const std::atomic<bool>& cancelled,
                                              const CallbackWaitLimits& limits);

}  // namespace qm::pro
