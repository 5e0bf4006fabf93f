/*
 * Talks to the desktop's notification service with blocking D-Bus calls. Both public methods go
 * through one helper, which gets the session bus, turns the deadline into a timeout and waits for
 * the reply. The flag in a NotifierError is false when the session bus could not be reached and
 * true for failures after that.
 */
#include "platform/linux/gdbus_notifier.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/app_identity.h"

namespace qm::platform {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
struct UnrefObject {
  void operator()(gpointer p) const { g_object_unref(p); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, UnrefObject>;
struct UnrefVariant {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, UnrefVariant>;

// Takes ownership of `raw` and frees it; null gives a fixed text. For an error sent by the
// service, the GDBus prefix with the error name is stripped, leaving the service's own message.
std::string error_text(GError* raw) {
  ErrorPtr error(raw);
  if (!error) return "unknown error";
  if (g_dbus_error_is_remote_error(error.get())) g_dbus_error_strip_remote_error(error.get());
  return error->message;
}

NotifierResult<ConnectionPtr> session_bus() {
  GError* error = nullptr;
  // GLib shares one session connection per process; the smart pointer drops only this reference to
  // it.
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) return std::unexpected(NotifierError{false, error_text(error)});
  return bus;
}

// One method call that gives up at the deadline.
NotifierResult<VariantPtr> call(const char* method, GVariant* parameters,
                                const GVariantType* reply_type, Notifier::Deadline deadline) {
  auto bus = session_bus();
  if (!bus) {
    // Fresh parameters carry a floating reference that the D-Bus call would take over. On an early
    // return nothing does, so it is sunk and dropped here to avoid a leak.
    if (parameters != nullptr) g_variant_unref(g_variant_ref_sink(parameters));
    return std::unexpected(bus.error());
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // The cast drops fractions, so 0.4 ms left counts as expired. Stopping here also keeps -1 from
  // reaching GDBus, where it means the default timeout.
  if (left.count() <= 0) {
    if (parameters != nullptr) g_variant_unref(g_variant_ref_sink(parameters));
    return std::unexpected(NotifierError{true, "Timeout was reached"});
  }
  // Capped to fit an int: 2147483647 ms is about 24.8 days, and GDBus takes G_MAXINT as no
  // timeout.
  const int timeout_ms = static_cast<int>(std::min<long long>(left.count(), G_MAXINT));
  GError* error = nullptr;
  // Consumes the floating `parameters`. A reply of another type than `reply_type` becomes an
  // error, so callers can unpack it unchecked.
  VariantPtr reply(g_dbus_connection_call_sync(bus->get(), kName, kPath, kName, method, parameters,
                                               reply_type, G_DBUS_CALL_FLAGS_NONE, timeout_ms,
                                               nullptr, &error));
  if (!reply) return std::unexpected(NotifierError{true, error_text(error)});
  return reply;
}

}  // namespace

NotifierResult<bool> GDBusNotifier::body_markup(Deadline deadline) {
  auto reply = call("GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), deadline);
  if (!reply) return std::unexpected(reply.error());
  GVariantIter* iter = nullptr;
  g_variant_get(reply->get(), "(as)", &iter);
  bool markup = false;
  const gchar* capability = nullptr;
  // "&s" borrows the string from the reply, so it is not freed and the reply must outlive the
  // loop.
  while (g_variant_iter_next(iter, "&s", &capability)) {
    if (std::string_view(capability) == "body-markup") markup = true;
  }
  g_variant_iter_free(iter);
  return markup;
}

NotifierResult<void> GDBusNotifier::show(const std::string& summary, const std::string& body,
                                         Deadline deadline) {
  const std::string app_name(kProductName);
  const std::string app_id(kAppIdentifier);
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(app_id.c_str()));
  // Takes over the contents of `hints`, so the builder needs no clearing. Id 0 asks for a new
  // notification, the null builder gives an empty action list, and -1 leaves the expiry to the
  // service.
  GVariant* parameters = g_variant_new("(susssasa{sv}i)", app_name.c_str(), 0u, app_id.c_str(),
                                       summary.c_str(), body.c_str(), nullptr, &hints, -1);
  auto reply = call("Notify", parameters, G_VARIANT_TYPE("(u)"), deadline);
  if (!reply) return std::unexpected(reply.error());
  return {};
}

}  // namespace qm::platform
