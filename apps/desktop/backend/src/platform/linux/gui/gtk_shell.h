#pragma once

#include "platform/desktop_shell.h"

namespace qm::platform::gui {

struct GtkShellOptions {
  // Lets WebKitWebDriver drive the window (end-to-end tests).
  bool automation = false;
};

// The GTK 3 + WebKitGTK shell. Fails when no display can be opened.
Result<std::unique_ptr<DesktopShell>> make_gtk_shell(const ShellConfig& config,
                                                     ShellHandlers handlers,
                                                     GtkShellOptions options);

}  // namespace qm::platform::gui
