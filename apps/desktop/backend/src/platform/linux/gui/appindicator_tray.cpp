/*
 * Puts a tray icon with a four-item GTK menu on the desktop and passes menu clicks to one handler.
 * Creation builds the items first, then the menu, the session bus connection, the indicator and
 * last a watch on the watcher's bus name. Each item carries a small heap slot that points back at
 * the tray's handler, so a click goes from GTK through the slot to the caller. The tray holds its
 * own reference on every GTK object it keeps, and the destructor releases them after the watch is
 * stopped.
 */
#include "platform/linux/gui/appindicator_tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <fstream>

namespace qm::platform::gui {

namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

// The position here is also the index into the tray's items and the spec's labels, and the item's
// place in the menu, so a change of order must be matched in the labels.
constexpr std::array<TrayItem, 4> kOrder = {TrayItem::QuickAdd, TrayItem::ShowApp, TrayItem::Hide,
                                            TrayItem::Quit};

std::size_t index_of(TrayItem item) {
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (kOrder[i] == item) return i;
  }
  // Reached only for a value missing from kOrder; it then maps to the first item.
  return 0;
}

// The data of one "activate" connection. The handler is pointed to, not copied, so the tray must
// stay at one address while its items can still fire.
struct ItemSlot {
  TrayItemHandler* handler;
  TrayItem item;
};

void on_activate(GtkMenuItem*, gpointer data) {
  const auto* slot = static_cast<ItemSlot*>(data);
  // Calling an empty std::function would throw through GTK's C code, so a tray made without a
  // handler ignores clicks.
  if (*slot->handler) (*slot->handler)(slot->item);
}

// GLib runs this when the signal connection goes away, which ties each slot's life to its menu
// item.
void free_slot(gpointer data, GClosure*) {
  delete static_cast<ItemSlot*>(data);
}

// The four quadrant colours on a rounded square.
constexpr const char* kIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="2" y="2" width="60" height="60" rx="12" fill="#1f2430"/>)"
    R"(<rect x="8" y="8" width="22" height="22" rx="4" fill="#FF6B6B"/>)"
    R"(<rect x="34" y="8" width="22" height="22" rx="4" fill="#4ECDC4"/>)"
    R"(<rect x="8" y="34" width="22" height="22" rx="4" fill="#FFB347"/>)"
    R"(<rect x="34" y="34" width="22" height="22" rx="4" fill="#95E1D3"/>)"
    R"(</svg>)";

}  // namespace

Status write_tray_icon(const std::filesystem::path& folder, const std::string& name) {
  // With an error_code the call reports failure instead of throwing; a folder that already exists
  // is no error.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());
  const auto path = folder / (name + ".svg");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kIconSvg;
  // Closing flushes the buffer, so the single check below covers a failed open, a failed write and
  // a failed flush.
  out.close();
  if (!out) return fail("write " + path.string());
  return ok();
}

Result<std::shared_ptr<AppIndicatorTray>> AppIndicatorTray::create(const TrayIcon& icon,
                                                                   const TraySpec& spec,
                                                                   TrayItemHandler handler) {
  // The constructor is private, so make_shared cannot be used. Any early return below drops this
  // pointer, and the destructor frees whatever was built so far.
  std::shared_ptr<AppIndicatorTray> tray(new AppIndicatorTray());
  tray->handler_ = std::move(handler);

  tray->accel_group_ = gtk_accel_group_new();
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    tray->items_[i] = tray->make_item(spec.labels[i], kOrder[i]);
    if (tray->items_[i] == nullptr) return fail("create the tray menu item " + spec.labels[i]);
  }
  // Done before the menu exists, so the accelerator goes straight onto the new item and nothing is
  // replaced. The result is dropped on purpose: an unknown key costs the shortcut, not the tray.
  if (spec.quick_add_accelerator) {
    (void)tray->set_quick_add_accelerator(spec.quick_add_accelerator);
  }

  tray->menu_ = gtk_menu_new();
  if (tray->menu_ == nullptr) return fail("create the tray menu");
  // Turns the floating reference into one the tray owns and later releases in its destructor.
  g_object_ref_sink(tray->menu_);
  gtk_menu_set_accel_group(GTK_MENU(tray->menu_), tray->accel_group_);
  for (GtkWidget* item : tray->items_) gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu_), item);

  // The library asks for the session bus asynchronously and, when the watcher's name shows
  // up first, builds its watcher proxy with no connection: the item then never registers.
  // Opening the bus here first lets the library's own request finish at once.
  GError* error = nullptr;
  tray->bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (tray->bus_ == nullptr) g_clear_error(&error);  // no bus: the library falls back

  const bool has_icon = !icon.icon_folder.empty();
  tray->indicator_ =
      has_icon ? app_indicator_new_with_path(icon.id.c_str(), icon.icon_name.c_str(),
                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                             icon.icon_folder.c_str())
               : app_indicator_new(icon.id.c_str(), "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (tray->indicator_ == nullptr) return fail("create the tray icon");
  app_indicator_set_title(tray->indicator_, spec.tooltip.c_str());
  app_indicator_set_menu(tray->indicator_, GTK_MENU(tray->menu_));
  // Hosts send SecondaryActivate for a middle click (some for a left click): show the window.
  app_indicator_set_secondary_activate_target(tray->indicator_,
                                              tray->items_[index_of(TrayItem::ShowApp)]);
  // A new indicator starts out passive, which hosts keep hidden; this makes it show.
  app_indicator_set_status(tray->indicator_, APP_INDICATOR_STATUS_ACTIVE);

  // Without a bus the tray is still returned, but nothing watches for a host, so host_available()
  // stays false.
  if (tray->bus_ == nullptr) return tray;
  // Both callbacks run from the main loop, so host_ stays false until the loop has run once, and
  // it follows the name if the watcher goes away and comes back. They get a bare pointer without a
  // reference, which is why the watch must end before the tray does.
  tray->watch_id_ = g_bus_watch_name_on_connection(
      tray->bus_, kWatcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        static_cast<AppIndicatorTray*>(data)->host_.store(true);
      },
      [](GDBusConnection*, const gchar*, gpointer data) {
        static_cast<AppIndicatorTray*>(data)->host_.store(false);
      },
      tray.get(), nullptr);
  return tray;
}

AppIndicatorTray::~AppIndicatorTray() {
  // Goes first, because the callbacks write to host_ through a bare pointer. An id of 0 means no
  // watch was started.
  if (watch_id_ != 0) g_bus_unwatch_name(watch_id_);
  if (bus_ != nullptr) g_object_unref(bus_);
  if (indicator_ != nullptr) g_object_unref(indicator_);
  if (menu_ != nullptr) g_object_unref(menu_);
  // Entries are null when creation stopped early. handler_ outlives this loop, since members are
  // destroyed after the destructor's body.
  for (GtkWidget* item : items_) {
    if (item != nullptr) g_object_unref(item);
  }
  if (accel_group_ != nullptr) g_object_unref(accel_group_);
}

Status AppIndicatorTray::set_label(TrayItem item, const std::string& text) {
  GtkWidget* widget = items_[index_of(item)];
  if (widget == nullptr) return fail("the tray menu item is gone");
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget), text.c_str());
  return ok();
}

GtkWidget* AppIndicatorTray::make_item(const std::string& label, TrayItem item) {
  GtkWidget* widget = gtk_menu_item_new_with_label(label.c_str());
  if (widget == nullptr) return nullptr;
  // The tray's own reference keeps the item alive before it has a parent and after it is taken out
  // of the menu.
  g_object_ref_sink(widget);
  // The slot stores the address of handler_, not its present value, so the handler is looked up at
  // click time.
  g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate), new ItemSlot{&handler_, item},
                        free_slot, GConnectFlags(0));
  // GTK 3 widgets start hidden, and a hidden item would be left out of the menu.
  gtk_widget_show(widget);
  return widget;
}

Status AppIndicatorTray::set_quick_add_accelerator(const std::optional<KeyCombo>& combo) {
  const std::size_t slot = index_of(TrayItem::QuickAdd);
  GtkWidget* widget = items_[slot];
  if (widget == nullptr) return fail("the tray menu item is gone");
  unsigned key = 0;
  // The key is checked before anything changes, so an unknown name leaves the present item and its
  // shortcut as they were. No combo leaves key at 0, which later means an item without a shortcut.
  if (combo) {
    key = gdk_keyval_from_name(combo->keysym.c_str());
    if (key == GDK_KEY_VoidSymbol || key == 0) return fail("unknown key " + combo->keysym);
  }
  if (menu_ != nullptr) {
    // The exported menu does not follow a changed accelerator, so the item is replaced.
    const std::string label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
    GtkWidget* fresh = make_item(label, TrayItem::QuickAdd);
    if (fresh == nullptr) return fail("create the tray menu item " + label);
    // Removal drops only the menu's reference; the tray's own goes with the unref below. The label
    // was read from the old item, so a text set through set_label carries over.
    gtk_container_remove(GTK_CONTAINER(menu_), widget);
    gtk_menu_shell_insert(GTK_MENU_SHELL(menu_), fresh, static_cast<gint>(slot));
    g_object_unref(widget);
    items_[slot] = widget = fresh;
  }
  // Only the key comes from the combo; the modifiers are fixed, so keysym "n" is shown as
  // Ctrl+Shift+N.
  constexpr auto kMods = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  if (key != 0) {
    gtk_widget_add_accelerator(widget, "activate", accel_group_, key, kMods, GTK_ACCEL_VISIBLE);
  }
  return ok();
}

}  // namespace qm::platform::gui
