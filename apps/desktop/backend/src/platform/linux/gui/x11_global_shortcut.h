#pragma once

#include <functional>
#include <vector>

#include "platform/global_shortcut.h"

namespace qm::platform::gui {

// Ctrl+Shift key grabs on the X11 root window. A grab that another client holds fails
// (BadAccess, caught with an error trap) instead of passing silently. A Wayland session
// has no global grabs. UI thread only.
class X11GlobalShortcut final : public GlobalShortcut {
 public:
  explicit X11GlobalShortcut(std::function<void()> on_pressed);
  ~X11GlobalShortcut() override;
  X11GlobalShortcut(const X11GlobalShortcut&) = delete;
  X11GlobalShortcut& operator=(const X11GlobalShortcut&) = delete;

  Status grab(const KeyCombo& combo) override;
  void release(const KeyCombo& combo) override;
  bool supported() const override { return display_ != nullptr; }

  // Called by the event filter for each key press on the root window.
  void on_key_press(unsigned keycode, unsigned state);

 private:
  struct Grab {
    unsigned keycode;
    unsigned modifiers;
  };

  std::vector<unsigned> lock_variants() const;
  void ungrab_all(unsigned keycode);

  std::function<void()> on_pressed_;
  void* display_ = nullptr;  // Display*, null when not on X11
  unsigned long root_ = 0;
  unsigned ignored_ = 0;  // Caps, Num and Scroll Lock
  std::vector<Grab> grabs_;
};

}  // namespace qm::platform::gui
