#pragma once

#include <string>

#include "platform/services.h"

namespace qm::platform::gui {

// Puts the AppIndicator tray and the X11 global-shortcut builders into `services`.
void provide_tray_services(Services& services, const std::string& identifier);

}  // namespace qm::platform::gui
