// Test helper: a StatusNotifierWatcher on the session bus. Each registered item is
// appended to a file as one line "BUS_NAME OBJECT_PATH". Prints "ready" once it owns the name.
//   fake-sni-watcher RECORD_FILE
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus answers calls that do not fit this description by itself and takes the property types from
// it, so get_property must return exactly "i", "b" and "as" values. The signals are declared but
// not emitted here.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <property name="ProtocolVersion" type="i" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

// The path is set in main before the object is registered, so handle_call finds it filled in on
// the first call.
std::string record_file;

void handle_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                 const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                 gpointer) {
  // Registering a host is answered like an item but leaves no line in the file.
  if (std::string(method) == "RegisterStatusNotifierItem") {
    const gchar* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    // Items pass either an object path (bus name = sender) or a bus name.
    const std::string path = service[0] == '/' ? service : "/StatusNotifierItem";
    // With sender :1.42, the argument /org/app/Item is recorded as ":1.42 /org/app/Item". The
    // argument org.example.Item is recorded as "org.example.Item /StatusNotifierItem", because a
    // bare bus name implies the standard path.
    const std::string name = service[0] == '/' ? sender : service;
    // Opening, appending and closing for each item means the line can be read by the time the
    // caller has its reply.
    if (FILE* out = std::fopen(record_file.c_str(), "a")) {
      std::fprintf(out, "%s %s\n", name.c_str(), path.c_str());
      std::fclose(out);
    }
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// The values are returned as new floating references, which GDBus takes over, so nothing is
// released here.
GVariant* get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* property, GError**, gpointer) {
  const std::string name = property;
  if (name == "ProtocolVersion") return g_variant_new_int32(0);
  // A host is reported from the start, without waiting for one to register, so items that check
  // for a host before showing themselves go ahead.
  if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
  // This is the answer for the list of registered items. It stays empty after registrations too,
  // so the record file is the place to look for them.
  return g_variant_new_strv(nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RECORD_FILE\n", argv[0]);
    return 2;
  }
  record_file = argv[1];
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  // Reads go through get_property. The empty setter slot fits the description, where all
  // properties are read-only.
  static const GDBusInterfaceVTable vtable = {handle_call, get_property, nullptr, {}};
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable,
                                    nullptr, nullptr, &error);
  // Requesting the name last means an item that reacts to its appearance can register at once. If
  // the name is taken or lost, the process exits with status 1.
  g_bus_own_name_on_connection(
      bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const gchar*, gpointer) { std::exit(1); }, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
