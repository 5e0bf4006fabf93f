#pragma once

#include <string>

namespace qm::platform {

// A Ctrl+Shift key combination: `keysym` is the X keysym name ("n", "space", "F9").
struct KeyCombo {
  std::string keysym;
  std::string label;  // "Ctrl+Shift+N"
};

}  // namespace qm::platform
