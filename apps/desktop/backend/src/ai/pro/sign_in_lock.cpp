/*
 * Backs SignInLock with one process-wide mutex; a thread holding it must not lock again.
 */
#include "ai/pro/sign_in_lock.h"

#include <mutex>

namespace qm::pro {

namespace {

std::mutex sign_in_mutex;

}  // namespace

SignInLock::SignInLock() {
  sign_in_mutex.lock();
}

SignInLock::~SignInLock() {
  sign_in_mutex.unlock();
}

}  // namespace qm::pro
