/*
 * Waits on the loopback listener for the browser to come back with a sign-in code. Connections are
 * taken one at a time: the request line is read, parsed and compared with the expected state, and
 * a page is sent back before the next step. Requests that are not a usable callback do not end the
 * wait. Blocking calls are cut into short polls so that the cancel flag is noticed soon.
 */
#include "ai/pro/callback_wait.h"

#include "ai/pro/auth_request.h"
#include "ai/pro/sign_in_callback.h"
#include "util/utf8_lossy.h"

namespace qm::pro {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxLineBytes = 8'192;

milliseconds left_until(Clock::time_point end) {
  return std::chrono::duration_cast<milliseconds>(end - Clock::now());
}

void answer(platform::LoopbackConnection& connection, std::string_view message) {
  (void)connection.write_all(callback_page(message));
  connection.finish();
}

}  // namespace

std::optional<std::string> read_request_line(platform::LoopbackConnection& connection,
                                             const CallbackWaitLimits& limits,
                                             const std::atomic<bool>& cancelled) {
  // The limit covers the whole line, not each read, so a peer that sends one byte at a time cannot
  // extend it.
  const auto end = Clock::now() + limits.read;
  std::string kept;
  char buffer[kMaxLineBytes];
  for (;;) {
    const auto left = left_until(end);
    if (left.count() <= 0 || cancelled.load()) return std::nullopt;
    auto got = connection.read_some(buffer, std::min(left, limits.poll));
    if (!got) return std::nullopt;
    // No value means this poll passed without data; a value of 0 means the peer closed, and what
    // came so far is used as the line.
    if (!*got) continue;
    if (**got == 0) break;
    for (std::size_t i = 0; i < **got; ++i) {
      if (buffer[i] == '\n') return utf8::to_valid(kept);
      if (buffer[i] == '\r') continue;
      kept += buffer[i];
      // A longer line is cut here and returned at once, without waiting for its end. Dropped
      // carriage returns do not count towards the size.
      if (kept.size() == kMaxLineBytes) return utf8::to_valid(kept);
    }
  }
  return utf8::to_valid(kept);
}

Result<std::string> wait_for_sign_in_callback(const BrowserSignIn& sign_in,
                                              const std::atomic<bool>& cancelled,
                                              const CallbackWaitLimits& limits) {
  const auto deadline = Clock::now() + limits.deadline;
  for (;;) {
    if (cancelled.load()) return fail("Sign-in cancelled.");
    const auto left = left_until(deadline);
    if (left.count() <= 0)
      return fail("Sign-in timed out. Try again and finish in the browser window.");
    // Waits at most one poll, or less when the deadline is nearer. With 100 ms left and a poll of
    // 250 ms it waits 100 ms.
    auto connection = sign_in.listener->accept(std::min(left, limits.poll));
    if (!connection) return fail("accept the sign-in answer: " + connection.error());
    if (!*connection) continue;

    auto& peer = **connection;
    const auto line = read_request_line(peer, limits, cancelled);
    const auto query = line ? parse_callback_request(*line) : std::nullopt;
    // Also taken when reading timed out or was cancelled; the check at the top of the loop then
    // reports the cancel.
    if (!query) {
      answer(peer, kPageCloseWindow);
      continue;
    }
    const auto outcome = callback_outcome(*query, sign_in.state);
    switch (outcome.kind) {
      case CallbackOutcome::Kind::KeepWaiting:
        answer(peer, kPageCloseWindow);
        // Continues the outer loop, not the switch, so a stray request leaves the wait and its
        // deadline unchanged.
        continue;
      case CallbackOutcome::Kind::NotCompleted:
        answer(peer, kPageNotCompleted);
        return fail(std::string(kNoMatch));
      case CallbackOutcome::Kind::Code:
        answer(peer, kPageSignedIn);
        return outcome.code;
    }
  }
}

}  // namespace qm::pro
