#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/tray.h"

typedef struct _AppIndicator AppIndicator;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkAccelGroup GtkAccelGroup;
typedef struct _GDBusConnection GDBusConnection;

namespace qm::platform::gui {

struct TrayIcon {
  std::string id;                     // the indicator id
  std::filesystem::path icon_folder;  // holds <icon_name>.svg; empty for none
  std::string icon_name;
};

// StatusNotifierItem through Ayatana AppIndicator, with a four-item GTK menu exported
// over dbusmenu. UI thread only.
class AppIndicatorTray final : public Tray {
 public:
  static Result<std::shared_ptr<AppIndicatorTray>> create(const TrayIcon& icon,
                                                          const TraySpec& spec,
                                                          TrayItemHandler handler);
  ~AppIndicatorTray() override;

  Status set_label(TrayItem item, const std::string& text) override;
  Status set_quick_add_accelerator(const std::optional<KeyCombo>& combo) override;
  bool host_available() const override { return host_.load(); }

 private:
  AppIndicatorTray() = default;
  GtkWidget* make_item(const std::string& label, TrayItem item);

  TrayItemHandler handler_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::array<GtkWidget*, 4> items_{};
  GtkAccelGroup* accel_group_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  unsigned watch_id_ = 0;
  std::atomic<bool> host_{false};
};

// Writes the tray icon (SVG) into `folder` as <name>.svg.
Status write_tray_icon(const std::filesystem::path& folder, const std::string& name);

}  // namespace qm::platform::gui
