#pragma once

#include <string>

namespace qm {

// The four tray item texts the page sends in its own language.
struct TrayLabels {
  std::string quick_add;
  std::string show_app;
  std::string hide;
  std::string quit;
};

}  // namespace qm
