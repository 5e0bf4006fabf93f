#pragma once

#include <atomic>
#include <memory>

namespace qm::pro {

// Set once to end a waiting browser sign-in; never cleared.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// Makes the flag of a new browser sign-in and puts it in the process-wide slot; the flag it
// replaces is set, so an older sign-in still waiting ends as cancelled.
CancelFlag begin_browser_sign_in();

// Takes the flag out of the slot and sets it. Nothing waiting: nothing changes.
void cancel_browser_sign_in();

}  // namespace qm::pro
