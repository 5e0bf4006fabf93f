#include "platform/linux/gui/tray_services.h"

#include "base/app_dirs.h"
#include "platform/linux/gui/appindicator_tray.h"
#include "platform/linux/gui/x11_global_shortcut.h"

namespace qm::platform::gui {

void provide_tray_services(Services& services, const std::string& identifier) {
  services.make_global_shortcut = [](std::function<void()> on_pressed) {
    return std::make_shared<X11GlobalShortcut>(std::move(on_pressed));
  };
  services.make_tray = [identifier](const TraySpec& spec,
                                    TrayItemHandler handler) -> Result<std::shared_ptr<Tray>> {
    TrayIcon icon{identifier, {}, identifier};
    // The icon is drawn by the program; hosts load it from a file.
    if (auto data = app_data_dir()) {
      const auto folder = *data / "icons";
      if (write_tray_icon(folder, identifier)) icon.icon_folder = folder;
    }
    auto tray = AppIndicatorTray::create(icon, spec, std::move(handler));
    if (!tray) return fail(tray.error());
    return std::shared_ptr<Tray>(*tray);
  };
}

}  // namespace qm::platform::gui
