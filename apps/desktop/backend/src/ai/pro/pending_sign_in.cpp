/*
 * Keeps the cancel flag of the newest browser sign-in in one mutex-guarded slot. Starting or
 * cancelling takes the old flag out under the lock and sets it once the lock is released.
 */
#include "ai/pro/pending_sign_in.h"

#include <mutex>
#include <utility>

namespace qm::pro {

namespace {

struct PendingSignIn {
  std::mutex mutex;
  CancelFlag flag;
};

PendingSignIn& pending() {
  static PendingSignIn slot;
  return slot;
}

}  // namespace

CancelFlag begin_browser_sign_in() {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  CancelFlag older;
  {
    std::lock_guard lock(pending().mutex);
    older = std::exchange(pending().flag, flag);
  }
  if (older) older->store(true);
  return flag;
}

void cancel_browser_sign_in() {
  CancelFlag taken;
  {
    std::lock_guard lock(pending().mutex);
    taken = std::move(pending().flag);
    pending().flag.reset();
  }
  if (taken) taken->store(true);
}

}  // namespace qm::pro
