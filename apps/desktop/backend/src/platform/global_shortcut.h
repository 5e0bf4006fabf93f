#pragma once

#include <functional>
#include <memory>

#include "platform/key_combo.h"
#include "util/result.h"

namespace qm::platform {

// System-wide key grabs; the owner gets the press through its own handler.
class GlobalShortcut {
 public:
  virtual ~GlobalShortcut() = default;
  // Fails with the cause when the combination cannot be taken (held by another program,
  // no X11 display).
  virtual Status grab(const KeyCombo& combo) = 0;
  virtual void release(const KeyCombo& combo) = 0;
  // False where no program can grab keys system-wide (a Wayland session).
  virtual bool supported() const = 0;
};

// Builds the facility; `on_pressed` runs on the UI thread for a press of a grabbed key.
using GlobalShortcutFactory =
    std::function<std::shared_ptr<GlobalShortcut>(std::function<void()> on_pressed)>;

}  // namespace qm::platform
