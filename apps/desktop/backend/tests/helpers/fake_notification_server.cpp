// Test helper: a notification server on the session bus that records every Notify call
// as one line "MONOTONIC_MS<TAB>app<TAB>desktop-entry<TAB>summary<TAB>body" in a file.
//   fake-notification-server RECORD_FILE [--no-markup] [--hang-once]
// --hang-once leaves the first Notify unanswered. Prints "ready" once it owns the name.
#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The signatures here are enforced by GDBus before handle_call runs, so the format string that
// unpacks Notify has to stay in step with its eight input arguments.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// One instance lives in main and reaches handle_call through the user data pointer. It stays valid
// because main does not leave its scope while the loop runs, and the callbacks change it without a
// lock because they run on that loop.
struct Options {
  std::string record;
  bool markup = true;
  bool hang_once = false;
  // Notification ids start at 1 and rise with each answered Notify. The id to replace that a
  // caller passes in does not affect them.
  guint next_id = 1;
};

void handle_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* options = static_cast<Options*>(data);
  const std::string name = method;
  if (name == "GetCapabilities") {
    // The builder lives on the stack. g_variant_new consumes its contents through the "as" format,
    // so it needs no clearing afterwards.
    GVariantBuilder caps;
    g_variant_builder_init(&caps, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&caps, "s", "body");
    // With --no-markup the reply lists only "body", which lets a test see how the sender writes
    // its text for a server without markup support.
    if (options->markup) g_variant_builder_add(&caps, "s", "body-markup");
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &caps));
  } else if (name == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint replaces = 0;
    GVariant* actions = nullptr;
    GVariant* hints = nullptr;
    gint timeout = 0;
    // The strings are borrowed from parameters, but each "@" format returns a new reference, so
    // actions and hints must be released further down.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  &actions, &hints, &timeout);
    // The lookup leaves entry alone when the hint is absent or not a string, so the column is then
    // empty and the line keeps its five fields.
    const gchar* entry = "";
    g_variant_lookup(hints, "desktop-entry", "&s", &entry);
    if (FILE* out = std::fopen(options->record.c_str(), "a")) {
      // The clock counts microseconds, so 1234567 is written as 1234. It is monotonic, which keeps
      // the differences between lines right when the wall clock is changed.
      std::fprintf(out, "%lld\t%s\t%s\t%s\t%s\n",
                   static_cast<long long>(g_get_monotonic_time() / 1000), app, entry, summary,
                   body);
      std::fclose(out);
    }
    g_variant_unref(actions);
    g_variant_unref(hints);
    // The line is already written at this point, so a hanging call is recorded too. The flag is
    // cleared first, so the next Notify is answered, and it gets id 1 because the hanging call
    // used none.
    if (options->hang_once) {
      options->hang_once = false;
      g_object_ref(invocation);  // kept unanswered on purpose
      return;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", options->next_id++));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
  } else {
    // Of the declared methods only CloseNotification arrives here. It has no output, so an empty
    // reply is enough, and nothing is recorded.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RECORD_FILE [--no-markup] [--hang-once]\n", argv[0]);
    return 2;
  }
  Options options;
  options.record = argv[1];
  // The options may come in either order after the file name, and unknown ones are ignored.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-markup") == 0) options.markup = false;
    if (std::strcmp(argv[i], "--hang-once") == 0) options.hang_once = true;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {handle_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                    &vtable, &options, nullptr, &error);
  // The name is requested after the object is registered, so clients cannot find the name without
  // the object. The callbacks need the main loop, so "ready" appears only once it runs.
  g_bus_own_name_on_connection(
      bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const gchar*, gpointer) { std::exit(1); }, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
