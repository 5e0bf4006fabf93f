/*
 * Serves a flat menu to desktop hosts over D-Bus and reports clicks by entry index. GDBus calls
 * the C callbacks, which let the menu object build the reply or an error, send it, and only then
 * run clicked items. Changes to a label or shortcut raise a revision number and are announced by
 * signals, so hosts know when to fetch again. Replies are built as floating variants, which the
 * call that sends them takes over.
 */
#include "platform/linux/gui/dbus_menu.h"

#include <gio/gio.h>

namespace qm::platform::gui {

namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";

// GDBus checks incoming calls against this description before they reach on_method, so the format
// strings used to unpack parameters must match the argument types given here.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// Whether `name` is asked for: an empty list asks for every property.
bool wanted(GVariant* names, const char* name) {
  if (names == nullptr || g_variant_n_children(names) == 0) return true;
  GVariantIter iter;
  g_variant_iter_init(&iter, names);
  const gchar* each = nullptr;
  // "&s" borrows each string from the list, so nothing needs freeing, even on the early return.
  while (g_variant_iter_next(&iter, "&s", &each)) {
    if (g_strcmp0(each, name) == 0) return true;
  }
  return false;
}

// The value is a list of key presses, each a list of modifiers followed by the key. "n" gives one
// press: [["Control", "Shift", "n"]].
GVariant* shortcut_value(const std::string& key) {
  // The closing null is needed because the length is passed as -1 below.
  const gchar* keys[] = {"Control", "Shift", key.c_str(), nullptr};
  GVariantBuilder outer;
  g_variant_builder_init(&outer, G_VARIANT_TYPE("aas"));
  g_variant_builder_add_value(&outer, g_variant_new_strv(keys, -1));
  return g_variant_builder_end(&outer);
}

void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* menu = static_cast<DbusMenu*>(data);
  std::string error;
  // Failure is told by the error text, not by a null reply: a good "Event" call also returns null,
  // which GDBus sends as an empty answer.
  GVariant* reply = menu->handle(method, parameters, error);
  if (!error.empty()) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                               error.c_str());
    return;
  }
  g_dbus_method_invocation_return_value(invocation, reply);
  // The item runs after the host has its answer: it may end the process.
  if (g_strcmp0(method, "Event") == 0) {
    gint32 id = 0;
    const gchar* event = nullptr;
    // Null targets skip the event's data and timestamp, and the event name is borrowed from the
    // parameters.
    g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
    if (g_strcmp0(event, "clicked") == 0) menu->activate(id);
  } else if (g_strcmp0(method, "EventGroup") == 0) {
    GVariantIter* events = nullptr;
    g_variant_get(parameters, "(a(isvu))", &events);
    gint32 id = 0;
    const gchar* event = nullptr;
    // Clicks run in the order the host sent them. Ids the menu does not know were already listed
    // in the reply, and activate ignores them.
    while (g_variant_iter_next(events, "(i&svu)", &id, &event, nullptr, nullptr)) {
      if (g_strcmp0(event, "clicked") == 0) menu->activate(id);
    }
    g_variant_iter_free(events);
  }
}

// The properties are constants, the same for every menu. GDBus expects the error to be set
// whenever null is returned.
GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                      const gchar* property, GError** error, gpointer) {
  const std::string name = property;
  if (name == "Version") return g_variant_new_uint32(3);
  if (name == "TextDirection") return g_variant_new_string("ltr");
  if (name == "Status") return g_variant_new_string("normal");
  if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  return nullptr;
}

}  // namespace

std::string dbusmenu_label(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    // "my_notes" is sent as "my__notes", which a host shows with one underscore.
    if (c == '_') out += '_';
  }
  return out;
}

Result<std::unique_ptr<DbusMenu>> DbusMenu::export_on(GDBusConnection* bus, const std::string& path,
                                                      std::vector<MenuEntry> entries,
                                                      Activated on_activated) {
  std::unique_ptr<DbusMenu> menu(new DbusMenu());
  menu->entries_ = std::move(entries);
  menu->on_activated_ = std::move(on_activated);
  menu->path_ = path;
  // A menu without a bus still keeps its entries and revision and can be called directly; it just
  // sends no signals.
  if (bus == nullptr) return menu;
  GError* error = nullptr;
  menu->node_ = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  if (menu->node_ == nullptr) {
    const std::string text = error->message;
    g_error_free(error);
    return fail("tray menu: " + text);
  }
  // There is no setter because every property is declared read-only.
  static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
  // The menu's bare address is the callback data. It stays valid when the unique_ptr is moved, and
  // the destructor unregisters the object before the menu goes.
  menu->object_id_ = g_dbus_connection_register_object(
      bus, path.c_str(), menu->node_->interfaces[0], &vtable, menu.get(), nullptr, &error);
  if (menu->object_id_ == 0) {
    const std::string text = error->message;
    g_error_free(error);
    return fail("export the tray menu: " + text);
  }
  // Set only after the export worked, so a nonzero object_id_ implies a valid bus_ in the
  // destructor, and a failed export leaves nothing to unregister.
  menu->bus_ = G_DBUS_CONNECTION(g_object_ref(bus));
  return menu;
}

DbusMenu::~DbusMenu() {
  // Comes first because it needs the connection, and because no call may reach a menu that is
  // being destroyed.
  if (object_id_ != 0) g_dbus_connection_unregister_object(bus_, object_id_);
  if (bus_ != nullptr) g_object_unref(bus_);
  if (node_ != nullptr) g_dbus_node_info_unref(node_);
}

// The id must already have passed known(), since the entry is indexed without a check. The names
// are only read, so their reference stays with the caller; null means all properties.
GVariant* DbusMenu::item_properties(int id, GVariant* names) const {
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  // The root has no entry behind it; its one property tells hosts that it has children.
  if (id == 0) {
    if (wanted(names, "children-display")) {
      g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
    }
    return g_variant_builder_end(&props);
  }
  // Ids are one above the index: id 1 reads entries_[0].
  const MenuEntry& item = entries_[static_cast<std::size_t>(id - 1)];
  if (wanted(names, "label")) {
    g_variant_builder_add(&props, "{sv}", "label",
                          g_variant_new_string(dbusmenu_label(item.label).c_str()));
  }
  // An item without a shortcut leaves the property out instead of sending an empty one, which is
  // why a removed shortcut has to be announced separately.
  if (item.shortcut_key && wanted(names, "shortcut")) {
    g_variant_builder_add(&props, "{sv}", "shortcut", shortcut_value(*item.shortcut_key));
  }
  return g_variant_builder_end(&props);
}

GVariant* DbusMenu::item_layout(int id, int depth, GVariant* names) const {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  // Depth 0 gives the root alone, 1 adds the items, and a negative depth means no limit. Since
  // only id 0 has children, the recursion ends after one level whatever the depth: with -1 the
  // items are called with -2 and stop there.
  if (id == 0 && depth != 0) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      g_variant_builder_add(&children, "v", item_layout(static_cast<int>(i) + 1, depth - 1, names));
    }
  }
  // Building the tuple also ends and clears the children builder.
  return g_variant_new("(i@a{sv}av)", id, item_properties(id, names), &children);
}

// On failure the error text is set and null returned. Nothing is activated here, so the caller can
// send the reply before an item runs.
GVariant* DbusMenu::handle(const std::string& method, GVariant* parameters, std::string& error) {
  if (method == "GetLayout") {
    gint32 parent = 0;
    gint32 depth = 0;
    GVariant* names = nullptr;
    // "@as" hands out a new reference, released below on both the good and the failed path.
    g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
    GVariant* reply = nullptr;
    if (known(parent)) {
      reply = g_variant_new("(u@(ia{sv}av))", revision_, item_layout(parent, depth, names));
    } else {
      error = "no menu item " + std::to_string(parent);
    }
    g_variant_unref(names);
    return reply;
  }
  if (method == "GetGroupProperties") {
    GVariant* ids = nullptr;
    GVariant* names = nullptr;
    g_variant_get(parameters, "(@ai@as)", &ids, &names);
    GVariantBuilder out;
    g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
    const gsize count = g_variant_n_children(ids);
    // An empty id list asks for everything. The loop includes the root, so four entries give ids 0
    // to 4.
    if (count == 0) {
      for (std::size_t i = 0; i <= entries_.size(); ++i) {
        const int id = static_cast<int>(i);
        g_variant_builder_add(&out, "(i@a{sv})", id, item_properties(id, names));
      }
    }
    for (gsize i = 0; i < count; ++i) {
      gint32 id = 0;
      g_variant_get_child(ids, i, "i", &id);
      // Unknown ids are left out of the answer and do not fail the whole call.
      if (known(id)) g_variant_builder_add(&out, "(i@a{sv})", id, item_properties(id, names));
    }
    g_variant_unref(ids);
    g_variant_unref(names);
    return g_variant_new("(a(ia{sv}))", &out);
  }
  if (method == "GetProperty") {
    gint32 id = 0;
    const gchar* name = nullptr;
    g_variant_get(parameters, "(i&s)", &id, &name);
    if (!known(id)) {
      error = "no menu item " + std::to_string(id);
      return nullptr;
    }
    // Asks item_properties for just this name and then looks it up, so single and grouped queries
    // share the same rules.
    const gchar* only[] = {name, nullptr};
    // Sinking gives this function a reference of its own to drop, as item_properties does not take
    // the list over.
    GVariant* names = g_variant_ref_sink(g_variant_new_strv(only, -1));
    GVariant* props = g_variant_ref_sink(item_properties(id, names));
    GVariant* value = g_variant_lookup_value(props, name, nullptr);
    g_variant_unref(props);
    g_variant_unref(names);
    // Covers names the menu does not have as well as a shortcut on an item without one.
    if (value == nullptr) {
      error = std::string("no property ") + name;
      return nullptr;
    }
    GVariant* reply = g_variant_new("(v)", value);
    g_variant_unref(value);
    return reply;
  }
  // Only checks the id; on_method acts on the click after the reply.
  if (method == "Event") {
    gint32 id = 0;
    g_variant_get(parameters, "(i&svu)", &id, nullptr, nullptr, nullptr);
    if (!known(id)) error = "no menu item " + std::to_string(id);
    return nullptr;
  }
  if (method == "EventGroup") {
    GVariantBuilder unknown;
    g_variant_builder_init(&unknown, G_VARIANT_TYPE("ai"));
    GVariantIter* events = nullptr;
    g_variant_get(parameters, "(a(isvu))", &events);
    gint32 id = 0;
    while (g_variant_iter_next(events, "(i&svu)", &id, nullptr, nullptr, nullptr)) {
      // With four entries, events for ids 2 and 9 answer [9], and the click on 2 still runs.
      if (!known(id)) g_variant_builder_add(&unknown, "i", id);
    }
    g_variant_iter_free(events);
    return g_variant_new("(ai)", &unknown);
  }
  // No refresh is needed before showing, because each change is already announced by signals when
  // it happens.
  if (method == "AboutToShow") return g_variant_new("(b)", FALSE);
  if (method == "AboutToShowGroup") {
    return g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                         g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0));
  }
  error = "unknown method " + method;
  return nullptr;
}

void DbusMenu::activate(int id) {
  // Refuses the root, which is known but stands for no entry. Id 3 reports index 2.
  if (id < 1 || !known(id) || !on_activated_) return;
  on_activated_(static_cast<std::size_t>(id - 1));
}

void DbusMenu::set_label(std::size_t index, const std::string& label) {
  // An index out of range is ignored, and an unchanged text returns early so that hosts are not
  // made to reload for nothing.
  if (index >= entries_.size() || entries_[index].label == label) return;
  entries_[index].label = label;
  changed(static_cast<int>(index) + 1, false);
}

void DbusMenu::set_shortcut(std::size_t index, const std::optional<std::string>& key) {
  if (index >= entries_.size() || entries_[index].shortcut_key == key) return;
  // Worked out before the old key is overwritten. It is true only when a key gives way to none;
  // going from "n" to "F9" is an ordinary update.
  const bool removed = entries_[index].shortcut_key && !key;
  entries_[index].shortcut_key = key;
  changed(static_cast<int>(index) + 1, removed);
}

void DbusMenu::changed(int id, bool shortcut_removed) {
  // Raised even without a bus, so GetLayout reports a new revision after each change.
  ++revision_;
  if (bus_ == nullptr) return;
  GVariantBuilder updated;
  g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
  g_variant_builder_add(&updated, "(i@a{sv})", id, item_properties(id, nullptr));
  GVariantBuilder removed;
  g_variant_builder_init(&removed, G_VARIANT_TYPE("a(ias)"));
  // The updated properties cannot show that something is missing, so the dropped shortcut is named
  // here; otherwise a host could go on showing the old one.
  if (shortcut_removed) {
    const gchar* names[] = {"shortcut", nullptr};
    g_variant_builder_add(&removed, "(i@as)", id, g_variant_new_strv(names, -1));
  }
  // No destination is given, so the signals go to every listener on the bus.
  g_dbus_connection_emit_signal(bus_, nullptr, path_.c_str(), kInterface, "ItemsPropertiesUpdated",
                                g_variant_new("(a(ia{sv})a(ias))", &updated, &removed), nullptr);
  // Carries the same revision that GetLayout returns. Parent 0 marks the layout under the root as
  // changed, so a host that follows only layout changes also picks up the new text.
  g_dbus_connection_emit_signal(bus_, nullptr, path_.c_str(), kInterface, "LayoutUpdated",
                                g_variant_new("(ui)", revision_, 0), nullptr);
}

}  // namespace qm::platform::gui
