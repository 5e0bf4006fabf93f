/*
 * A mutex guards one ownership flag, initially false, so that different threads can read and set
 * it.
 */
#include "ai/local_runtime/runtime_owner.h"

#include <mutex>

namespace qm::ai {

namespace {

std::mutex owned_mutex;
bool owned = false;

}  // namespace

bool local_runtime_owned() {
  std::lock_guard lock(owned_mutex);
  return owned;
}

void set_local_runtime_owned(bool value) {
  std::lock_guard lock(owned_mutex);
  owned = value;
}

}  // namespace qm::ai
