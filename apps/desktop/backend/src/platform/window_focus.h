#pragma once

#include <atomic>

namespace qm::platform {

// Whether the program's main window is the active window of the desktop; readable
// from any thread.
class WindowFocus {
 public:
  virtual ~WindowFocus() = default;
  virtual bool main_window_active() const = 0;
};

// A focus state kept in one flag: the window system's focus events set it (and tests do).
class WindowFocusFlag final : public WindowFocus {
 public:
  explicit WindowFocusFlag(bool active = false) : active_(active) {}
  bool main_window_active() const override { return active_.load(); }
  void set(bool active) { active_.store(active); }

 private:
  std::atomic<bool> active_;
};

}  // namespace qm::platform
