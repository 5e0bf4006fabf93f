/*
 * Guards the owed-revocation entry with one process-wide mutex, counting a thread as a waiter from
 * just before it asks until it holds the lock.
 */
#include "ai/pro/pending_revokes_lock.h"

#include <atomic>

namespace qm::pro {

namespace {

std::mutex pending_revokes_mutex;
std::atomic<std::size_t> waiters{0};

std::unique_lock<std::mutex> take_lock() {
  ++waiters;
  std::unique_lock lock(pending_revokes_mutex);
  --waiters;
  return lock;
}

}  // namespace

PendingRevokesLock::PendingRevokesLock() : lock_(take_lock()) {}

std::size_t pending_revokes_lock_waiters() {
  return waiters.load();
}

}  // namespace qm::pro
