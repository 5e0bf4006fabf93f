#include "platform/linux/gui/tray_services.h"

#include <gio/gio.h>

#include "base/app_dirs.h"
#include "platform/linux/gui/gobject_ptr.h"
#include "platform/linux/gui/status_notifier_tray.h"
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
    // Opened here, before anything is exported, so the item is complete when a host looks.
    GError* raw_error = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
    GErrorPtr error(raw_error);
    auto tray = StatusNotifierTray::create(bus.get(), icon, spec, std::move(handler));
    if (!tray) return fail(tray.error());
    return std::shared_ptr<Tray>(*tray);
  };
}

}  // namespace qm::platform::gui
