#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/gui/dbus_menu.h"
#include "platform/tray.h"

namespace qm::platform::gui {

struct TrayIcon {
  std::string id;                     // the item id
  std::filesystem::path icon_folder;  // holds <icon_name>.svg; empty for none
  std::string icon_name;
};

// The tray icon as a StatusNotifierItem of our own on a connection the caller opened, with
// its menu over dbusmenu. It registers with the StatusNotifierWatcher whenever one appears
// (again after a tray host restarts). UI thread only.
class StatusNotifierTray final : public Tray {
 public:
  // `bus` may be null (no session bus): the tray then exists but no host shows it.
  static Result<std::shared_ptr<StatusNotifierTray>> create(GDBusConnection* bus,
                                                            const TrayIcon& icon,
                                                            const TraySpec& spec,
                                                            TrayItemHandler handler);
  ~StatusNotifierTray() override;

  Status set_label(TrayItem item, const std::string& text) override;
  Status set_quick_add_accelerator(const std::optional<KeyCombo>& combo) override;
  // True while a watcher is present and has not refused the item.
  bool host_available() const override { return shown_.load(); }

  // For the C callbacks.
  GVariant* property(const std::string& name) const;
  void chosen(TrayItem item);
  void watcher_appeared();
  void watcher_vanished();
  void registration_done(bool accepted, const std::string& error);

 private:
  StatusNotifierTray() = default;

  TrayItemHandler handler_;
  TrayIcon icon_;
  std::string title_;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  unsigned object_id_ = 0;
  unsigned watch_id_ = 0;
  unsigned generation_ = 0;  // counts watcher appearances; older answers are dropped
  std::weak_ptr<StatusNotifierTray> self_;
  std::unique_ptr<DbusMenu> menu_;
  std::atomic<bool> shown_{false};
};

// Writes the tray icon (SVG) into `folder` as <name>.svg.
Status write_tray_icon(const std::filesystem::path& folder, const std::string& name);

}  // namespace qm::platform::gui
