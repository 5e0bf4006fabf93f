#pragma once

#include <atomic>
#include <functional>

#include "app/quick_add_shortcut.h"
#include "app/reminder_notification.h"

namespace qm {

// The process-wide values of the window, tray, Quick Add and notification flows.
struct ShellState {
  std::atomic<bool> quit_requested{false};
  std::atomic<bool> quick_add_pending{false};
  QuickAddShortcut quick_add_shortcut;
  ReminderNotifications reminders;
};

}  // namespace qm
