/*
 * Publishes a tray icon on D-Bus as a StatusNotifierItem, with its menu exported through DbusMenu.
 * create exports the menu, then the item, then watches for the watcher's name; each appearance of
 * that name sends a registration call, whose answer decides whether the icon counts as shown. The
 * host reads the item through on_property, while clicks on the item and choices in the menu both
 * end in chosen, which calls the handler. The bus callbacks carry a raw pointer to the tray, so
 * the destructor removes them; a pending registration carries a weak pointer and a generation
 * number instead.
 */
#include "platform/linux/gui/status_notifier_tray.h"

#include <gio/gio.h>

#include <fstream>

#include "base/log.h"

namespace qm::platform::gui {

namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
// The menu is exported here and the Menu property names the same path, so both must use this
// constant.
constexpr const char* kMenuPath = "/MenuBar";

// GDBus answers property reads from this description: a property listed here reaches on_property,
// and the value returned must have the type given here. A property added here also needs a branch
// in StatusNotifierTray::property.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The order of the menu entries. The labels in TraySpec must come in this order too, because
// entries are built from them by position: choosing entry 2 reports Hide, and a new label for Quit
// goes to entry 3.
constexpr std::array<TrayItem, 4> kOrder = {TrayItem::QuickAdd, TrayItem::ShowApp, TrayItem::Hide,
                                            TrayItem::Quit};

// An item that is not in kOrder would give 0, the Quick Add entry, so each TrayItem needs a place
// in that array.
std::size_t index_of(TrayItem item) {
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (kOrder[i] == item) return i;
  }
  return 0;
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

void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
               GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
  // Every method gets an empty reply before the handler runs, so the host does not wait for what a
  // click sets off. ContextMenu and Scroll end with this reply.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // A left click (Activate) and a middle click (SecondaryActivate) show the window; the
  // host opens the menu itself on a right click.
  const std::string name = method;
  if (name == "Activate" || name == "SecondaryActivate") {
    static_cast<StatusNotifierTray*>(data)->chosen(TrayItem::ShowApp);
  }
}

GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                      const gchar* property, GError** error, gpointer data) {
  GVariant* value = static_cast<StatusNotifierTray*>(data)->property(property);
  // GDBus expects either a value or a set error, so null from property has to become an error
  // here.
  if (value == nullptr) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  }
  return value;
}

// The element type is given explicitly because GLib cannot infer it from an array with no
// children.
GVariant* no_pixmaps() {
  return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// Carries the tray to the answer of a registration call, which may come after it is gone.
struct PendingRegistration {
  // Weak, so that a call under way does not keep the tray alive.
  std::weak_ptr<StatusNotifierTray> tray;
  // The tray's generation_ when the call was sent; the answer counts only while the two are equal.
  unsigned generation;
};

// Cuts the D-Bus error name that GDBus puts before a remote message, changing the error in place.
// The error must not be null and is still the caller's to free.
std::string error_text(GError* error) {
  if (g_dbus_error_is_remote_error(error)) g_dbus_error_strip_remote_error(error);
  return error->message;
}

}  // namespace

Status write_tray_icon(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("create " + folder.string() + ": " + error.message());
  const auto path = folder / (name + ".svg");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kIconSvg;
  // Closed before the check, so that a failure to flush the last bytes also shows in the stream's
  // state.
  out.close();
  if (!out) return fail("write " + path.string());
  return ok();
}

// On a failed step the half-built tray is dropped and its destructor undoes the steps already
// taken: ids and pointers start as zero or null, and those still so are skipped.
Result<std::shared_ptr<StatusNotifierTray>> StatusNotifierTray::create(GDBusConnection* bus,
                                                                       const TrayIcon& icon,
                                                                       const TraySpec& spec,
                                                                       TrayItemHandler handler) {
  std::shared_ptr<StatusNotifierTray> tray(new StatusNotifierTray());
  tray->self_ = tray;
  tray->handler_ = std::move(handler);
  tray->icon_ = icon;
  tray->title_ = spec.tooltip;

  std::vector<MenuEntry> entries;
  for (const auto& label : spec.labels) entries.push_back({label, std::nullopt});
  if (spec.quick_add_accelerator) {
    entries[index_of(TrayItem::QuickAdd)].shortcut_key = spec.quick_add_accelerator->keysym;
  }
  // The menu callback gets a raw pointer because the tray owns the menu; a shared pointer in it
  // would form a cycle and the tray would never be freed.
  StatusNotifierTray* raw = tray.get();
  auto menu = DbusMenu::export_on(bus, kMenuPath, std::move(entries),
                                  [raw](std::size_t index) { raw->chosen(kOrder.at(index)); });
  if (!menu) return fail(menu.error());
  tray->menu_ = std::move(*menu);
  // The menu is made even without a bus, since set_label and set_quick_add_accelerator use menu_
  // without a null check. With no watch started, shown_ stays false.
  if (bus == nullptr) return tray;

  GError* error = nullptr;
  tray->node_ = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  if (tray->node_ == nullptr) {
    const std::string text = error->message;
    g_error_free(error);
    return fail("tray icon: " + text);
  }
  // There is no setter because the properties in the description are all read-only.
  static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
  tray->object_id_ = g_dbus_connection_register_object(bus, kItemPath, tray->node_->interfaces[0],
                                                       &vtable, raw, nullptr, &error);
  if (tray->object_id_ == 0) {
    const std::string text = error->message;
    g_error_free(error);
    return fail("export the tray icon: " + text);
  }
  // The tray holds its own reference because the destructor needs the connection to unregister the
  // item.
  tray->bus_ = G_DBUS_CONNECTION(g_object_ref(bus));
  // The item is exported before the watch starts, so the watcher can read it at once.
  tray->watch_id_ = g_bus_watch_name_on_connection(
      bus, kWatcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        static_cast<StatusNotifierTray*>(data)->watcher_appeared();
      },
      [](GDBusConnection*, const gchar*, gpointer data) {
        static_cast<StatusNotifierTray*>(data)->watcher_vanished();
      },
      raw, nullptr);
  return tray;
}

StatusNotifierTray::~StatusNotifierTray() {
  // The watch ends first, so no new registration starts during teardown. The item and the menu go
  // while the connection is still referenced. A registration call still under way is not
  // cancelled; its weak pointer then no longer locks.
  if (watch_id_ != 0) g_bus_unwatch_name(watch_id_);
  if (object_id_ != 0) g_dbus_connection_unregister_object(bus_, object_id_);
  menu_.reset();
  if (bus_ != nullptr) g_object_unref(bus_);
  if (node_ != nullptr) g_dbus_node_info_unref(node_);
}

void StatusNotifierTray::watcher_appeared() {
  shown_.store(true);  // until the watcher refuses the item
  // If the watcher appears (1), vanishes (2) and appears again (3), a late answer to the first
  // call carries 1, does not match 3 and is dropped, so it cannot overwrite the newer state.
  const unsigned generation = ++generation_;
  g_dbus_connection_call(
      bus_, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
      g_variant_new("(s)", g_dbus_connection_get_unique_name(bus_)), nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Owned from the first line, so it is freed whether or not the tray still exists.
        std::unique_ptr<PendingRegistration> pending(static_cast<PendingRegistration*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // From here on the reply pointer is only compared with null, to tell acceptance from
        // refusal.
        if (reply != nullptr) g_variant_unref(reply);
        const std::string text = error != nullptr ? error_text(error) : "";
        if (error != nullptr) g_error_free(error);
        auto tray = pending->tray.lock();
        if (tray && tray->generation_ == pending->generation) {
          tray->registration_done(reply != nullptr, text);
        }
      },
      new PendingRegistration{self_, generation});
}

void StatusNotifierTray::watcher_vanished() {
  ++generation_;  // an answer still on its way is stale
  shown_.store(false);
}

// After a refusal nothing registers again until the watcher's name next appears, as
// watcher_appeared is where the call is sent.
void StatusNotifierTray::registration_done(bool accepted, const std::string& error) {
  shown_.store(accepted);
  if (!accepted) append_log_line("WARN", "The tray host did not take the tray icon: " + error);
}

void StatusNotifierTray::chosen(TrayItem item) {
  if (handler_) handler_(item);
}

// Gives a new floating value that GDBus takes over, or null for an unknown name, which on_property
// turns into an error.
GVariant* StatusNotifierTray::property(const std::string& name) const {
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string(icon_.id.c_str());
  if (name == "Title") return g_variant_new_string(title_.c_str());
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "WindowId") return g_variant_new_int32(0);
  if (name == "IconThemePath") return g_variant_new_string(icon_.icon_folder.c_str());
  if (name == "IconName") {
    // Without an icon folder the name is left empty as well, since the SVG it refers to lives in
    // that folder.
    return g_variant_new_string(icon_.icon_folder.empty() ? "" : icon_.icon_name.c_str());
  }
  if (name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName") {
    return g_variant_new_string("");
  }
  if (name == "IconPixmap" || name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
    return no_pixmaps();
  }
  if (name == "ToolTip") {
    // The "@" inserts a ready-made value, here the empty pixmap list; the title fills the third
    // field.
    return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps(), title_.c_str(), "");
  }
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(kMenuPath);
  return nullptr;
}

Status StatusNotifierTray::set_label(TrayItem item, const std::string& text) {
  menu_->set_label(index_of(item), text);
  return ok();
}

// No combination removes the shortcut from the menu entry. One without a key name is refused
// before the menu is touched, so the earlier shortcut stays.
Status StatusNotifierTray::set_quick_add_accelerator(const std::optional<KeyCombo>& combo) {
  if (combo && combo->keysym.empty()) return fail("no key for the Quick Add accelerator");
  menu_->set_shortcut(index_of(TrayItem::QuickAdd),
                      combo ? std::optional<std::string>(combo->keysym) : std::nullopt);
  return ok();
}

}  // namespace qm::platform::gui
