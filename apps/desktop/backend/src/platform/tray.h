#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/key_combo.h"
#include "util/result.h"

namespace qm::platform {

enum class TrayItem { QuickAdd, ShowApp, Hide, Quit };

// The notification-area icon with its four-item menu, built once by the program.
class Tray {
 public:
  virtual ~Tray() = default;
  virtual Status set_label(TrayItem item, const std::string& text) = 0;
  // Shows the combination beside "Quick Add", or nothing.
  virtual Status set_quick_add_accelerator(const std::optional<KeyCombo>& combo) = 0;
  // Whether a tray host shows the icon now; without one a hidden window is unreachable.
  virtual bool host_available() const = 0;
};

// What the program asks of the tray when it builds it.
struct TraySpec {
  std::string tooltip;
  std::array<std::string, 4> labels;  // in menu order
  std::optional<KeyCombo> quick_add_accelerator;
};

// Runs on the UI thread when an item is chosen (also for the icon's activation).
using TrayItemHandler = std::function<void(TrayItem)>;
using TrayFactory =
    std::function<Result<std::shared_ptr<Tray>>(const TraySpec& spec, TrayItemHandler handler)>;

}  // namespace qm::platform
