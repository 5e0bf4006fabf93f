// Test helper: a file manager on the session bus that records every ShowItems call as
// one line "COUNT<TAB>PATH<TAB>PATH..." (the URIs turned back into paths) in a file.
//   fake-file-manager RECORD_FILE
// Prints "ready" once it owns org.freedesktop.FileManager1.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks each call against this description before handing it on, so an unknown method or a
// wrong signature is answered with an error and never reaches handle_call. That is why the
// unpacking there can rely on ShowItems carrying an array of strings and one string.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders">
      <arg type="as" direction="in"/><arg type="s" direction="in"/>
    </method>
    <method name="ShowItems">
      <arg type="as" direction="in"/><arg type="s" direction="in"/>
    </method>
    <method name="ShowItemProperties">
      <arg type="as" direction="in"/><arg type="s" direction="in"/>
    </method>
  </interface>
</node>)";

void handle_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  const auto* record = static_cast<const std::string*>(data);
  if (std::string(method) == "ShowItems") {
    // The "as" format allocates a new iterator that has to be freed below, while "&s" only borrows
    // the string from parameters.
    GVariantIter* uris = nullptr;
    const gchar* startup = nullptr;
    g_variant_get(parameters, "(as&s)", &uris, &startup);
    std::string line = std::to_string(g_variant_iter_n_children(uris));
    const gchar* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) {
      // A URI that is no local file gives null here. The line then keeps the raw URI behind a
      // marker, so the number of fields still matches the count, and g_free accepts the null.
      gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
      line += "\t";
      line += path != nullptr ? path : std::string("not a file URI: ") + uri;
      g_free(path);
    }
    g_variant_iter_free(uris);
    // The file is closed before the reply goes out, so a caller that waited for the answer finds
    // its line complete.
    if (FILE* out = std::fopen(record->c_str(), "a")) {
      std::fprintf(out, "%s\n", line.c_str());
      std::fclose(out);
    }
  }
  // Every invocation needs one answer. A null value stands for the empty result, which fits all
  // three methods because none declares an output.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RECORD_FILE\n", argv[0]);
    return 2;
  }
  static std::string record = argv[1];
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {handle_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0],
                                    &vtable, &record, nullptr, &error);
  // The object is registered before the name is requested, so a client that sees the name also
  // finds the object. Losing or failing to get the name ends the process with status 1.
  g_bus_own_name_on_connection(
      bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) {
        std::printf("ready\n");
        // Output to a pipe is buffered in full, so without the flush a waiting parent process
        // would not see the word while the loop runs.
        std::fflush(stdout);
      },
      [](GDBusConnection*, const gchar*, gpointer) { std::exit(1); }, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
