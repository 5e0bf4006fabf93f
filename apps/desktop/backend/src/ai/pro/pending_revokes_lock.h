#pragma once

#include <cstddef>
#include <mutex>

namespace qm::pro {

// Held for every read-modify-write of the owed-revocation entry in this process, so a
// sign-out and a retry never write over each other's change. Never held across a request.
class PendingRevokesLock {
 public:
  PendingRevokesLock();

 private:
  std::unique_lock<std::mutex> lock_;
};

// How many threads are waiting for the lock right now (tests watch a waiter arrive).
std::size_t pending_revokes_lock_waiters();

}  // namespace qm::pro
