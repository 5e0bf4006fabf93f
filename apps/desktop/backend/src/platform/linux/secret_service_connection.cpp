/*
 * Keeps secrets in the desktop keyring through D-Bus calls on the session bus. open() connects,
 * agrees an encryption key and can run a search alongside; the session path and cipher it sets up
 * then carry each secret that is read or stored. Single requests block in call(), while open() and
 * run_prompt() start theirs asynchronously and wait on a private main context. A reply whose
 * prompt path is not "/" is unfinished until run_prompt() has the user's answer. After opening,
 * D-Bus errors that end a method go through failed(), which frees them and may mark the connection
 * lost.
 */
#include "platform/linux/secret_service_connection.h"

#include <gio/gio.h>

#include <future>

namespace qm::platform {

namespace {

constexpr const char* kName = "org.freedesktop.secrets";
constexpr const char* kPath = "/org/freedesktop/secrets";
constexpr const char* kService = "org.freedesktop.Secret.Service";
// The alias stands for whichever collection is the default, so the first attempt to store needs no
// lookup of its path.
constexpr const char* kDefaultAlias = "/org/freedesktop/secrets/aliases/default";

// unique_ptr skips the deleter for null, so an ErrorPtr may hold an error that was never set.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
// For full references only, such as call replies and g_variant_get_child_value() return. The
// floating values built by the helpers below go straight into a call or a container, which takes
// them over.
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// True when the failure means nobody answers for the Secret Service on the session bus.
bool service_missing(const GError* error) {
  if (error->domain == G_IO_ERROR) return true;  // no session bus to talk to
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    // The spawn codes mean the bus tried to start the service on demand and could not.
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
      return true;
    default:
      return false;
  }
}

// Gives the D-Bus error name the peer sent, or an empty string for a local error. It has to run
// before describe(), which strips that name out of the message. The error must not be null.
std::string remote_name(const GError* error) {
  gchar* name = g_dbus_error_get_remote_error(error);
  std::string text = name ? name : "";
  g_free(name);
  return text;
}

// The store's description of a failure; D-Bus messages never carry the secret.
std::string describe(GError* error) {
  if (!error) return "the credential store failed without a reason";
  // Cuts the "GDBus.Error:name:" prefix from the message in place, so the caller's error is
  // changed here.
  if (g_dbus_error_is_remote_error(error)) g_dbus_error_strip_remote_error(error);
  std::string text = error->message ? error->message : "unknown failure";
  if (service_missing(error)) {
    return "no Secret Service answers on the session bus (" + text +
           "); start a keyring such as GNOME Keyring or KWallet";
  }
  return text;
}

// A main context of this thread's own for the duration of a few calls.
class LocalLoop {
 public:
  // GDBus hands replies and signals to the context that is the thread's default when the call or
  // subscription is made. The loop must therefore exist before start() or a subscribe, or
  // run_until() would wait on a context where nothing arrives. A private context also keeps the
  // application's other event sources from running during the wait.
  LocalLoop() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
  ~LocalLoop() {
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  // A copy would pop and unref the same context a second time.
  LocalLoop(const LocalLoop&) = delete;
  LocalLoop& operator=(const LocalLoop&) = delete;
  // The flag is a reference because callbacks dispatched inside the iteration set it. The
  // iteration sleeps until there is something to dispatch, and a flag that is already true returns
  // at once.
  void run_until(const bool& done) {
    while (!done) g_main_context_iteration(context_, TRUE);
  }

 private:
  GMainContext* context_;
};

// One call in flight; its reply lands here from the local loop.
struct Pending {
  // Once done is true, either reply is set or error is, and whoever started the call must free the
  // error. The object has to stay at its address until then, since GDBus holds a plain pointer to
  // it.
  VariantPtr reply;
  GError* error = nullptr;
  bool done = false;

  static void finished(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<Pending*>(data);
    self->reply.reset(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &self->error));
    self->done = true;
  }
};

// Sends a call without waiting. A reply that doesn't match reply_type arrives as an error, so
// readers of pending.reply can rely on its shape. The -1 selects GDBus's default timeout.
void start(GDBusConnection* bus, const char* path, const char* interface, const char* method,
           GVariant* parameters, const char* reply_type, Pending& pending) {
  g_dbus_connection_call(bus, kName, path, interface, method, parameters,
                         G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         &Pending::finished, &pending);
}

// The blocking counterpart of start(): null means failure, with *error set and owned by the
// caller. *error must be null on entry.
VariantPtr call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
                GVariant* parameters, const char* reply_type, GError** error) {
  return VariantPtr(g_dbus_connection_call_sync(bus, kName, path, interface, method, parameters,
                                                G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE,
                                                -1, nullptr, error));
}

// Returns a floating value; the "@a{ss}" or "{sv}" it is passed to takes ownership, so it can be
// used once and needs no unref.
GVariant* attribute_dict(const SecretServiceConnection::Attributes& attributes) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
  for (const auto& [name, value] : attributes) {
    g_variant_builder_add(&builder, "{ss}", name.c_str(), value.c_str());
  }
  return g_variant_builder_end(&builder);
}

GVariant* path_array(const std::vector<std::string>& paths) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
  for (const auto& path : paths) g_variant_builder_add(&builder, "o", path.c_str());
  return g_variant_builder_end(&builder);
}

std::vector<std::string> paths_of(GVariant* array) {
  std::vector<std::string> paths;
  GVariantIter iter;
  g_variant_iter_init(&iter, array);
  // "&o" lends a pointer into the array instead of allocating, so each path is copied into the
  // vector while the array is alive.
  const gchar* path = nullptr;
  while (g_variant_iter_next(&iter, "&o", &path)) paths.emplace_back(path);
  return paths;
}

// GLib copies the data, so the span may go away as soon as this returns.
GVariant* bytes(std::span<const unsigned char> data) {
  return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, data.data(), data.size(), 1);
}

std::vector<unsigned char> bytes_of(GVariant* value) {
  gsize size = 0;
  const auto* data =
      static_cast<const unsigned char*>(g_variant_get_fixed_array(value, &size, sizeof(guchar)));
  // The two pointers pick vector's range constructor, which copies the bytes out of the variant.
  // The value must already be known to be a byte array.
  return {data, data + size};
}

// Takes the "(aoao)" reply of SearchItems: child 0 lists the unlocked items, child 1 the locked
// ones.
SecretServiceConnection::Items items_of(GVariant* reply) {
  VariantPtr unlocked(g_variant_get_child_value(reply, 0));
  VariantPtr locked(g_variant_get_child_value(reply, 1));
  return {paths_of(unlocked.get()), paths_of(locked.get())};
}

// Shows the keyring's prompt and waits for its answer; nullopt when the user dismissed it.
Result<std::optional<VariantPtr>> run_prompt(GDBusConnection* bus, const std::string& prompt,
                                             GError** error) {
  // Comes first so that the subscription and the Prompt call below are both bound to this context.
  LocalLoop loop;
  struct Outcome {
    bool done = false;
    bool dismissed = false;
    VariantPtr result;
  } outcome;
  const auto completed = [](GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant* parameters, gpointer data) {
    auto* out = static_cast<Outcome*>(data);
    // A signal with another signature is ignored and the wait goes on; g_variant_get() needs
    // exactly this shape.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bv)"))) return;
    gboolean dismissed = FALSE;
    GVariant* result = nullptr;
    g_variant_get(parameters, "(bv)", &dismissed, &result);
    out->dismissed = dismissed;
    // "v" unpacks to a new reference, which the outcome now owns.
    out->result.reset(result);
    out->done = true;
  };
  // Subscribed before Prompt is called, so a prompt that completes at once can't be missed. The
  // path filter leaves out the signals of other prompts.
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, nullptr, "org.freedesktop.Secret.Prompt", "Completed", prompt.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, completed, &outcome, nullptr);
  // A bus that goes away while the user is asked ends the wait.
  const guint closed = g_signal_connect_swapped(
      bus, "closed", G_CALLBACK(+[](Outcome* out) { out->done = true; }), &outcome);
  Pending started;
  start(bus, prompt.c_str(), "org.freedesktop.Secret.Prompt", "Prompt", g_variant_new("(s)", ""),
        "()", started);
  // The reply to Prompt only says that the prompt was started; the answer comes later with
  // Completed. If starting failed, no Completed will follow, so the second wait is skipped. That
  // second wait has no timeout, because the user may take any length of time.
  loop.run_until(started.done);
  if (!started.error) loop.run_until(outcome.done);
  // Both handlers point at outcome on this stack frame, so they are detached on the shared path
  // ahead of the returns.
  g_signal_handler_disconnect(bus, closed);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  // The reason travels in *error, which now belongs to the caller; the callers turn it into text
  // with failed().
  if (started.error) {
    *error = started.error;
    return fail("");
  }
  // Neither a result nor a dismissal means the wait was ended by the closed handler. An error is
  // made up here so that callers find one in *error, as with a failed call.
  if (!outcome.result && !outcome.dismissed) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CLOSED, "the session bus closed");
    return fail("");
  }
  if (outcome.dismissed) return std::optional<VariantPtr>();
  return std::optional<VariantPtr>(std::move(outcome.result));
}

}  // namespace

// Takes over the caller's reference to bus, which the destructor releases.
SecretServiceConnection::SecretServiceConnection(GDBusConnection* bus, std::string session,
                                                 TransferCipher cipher)
    : bus_(bus), session_(std::move(session)), cipher_(std::move(cipher)) {}

SecretServiceConnection::~SecretServiceConnection() {
  // The service drops the session with the connection; a long-lived one is closed here.
  if (!g_dbus_connection_is_closed(bus_)) {
    // With no callback the message is sent without waiting for a reply, and NO_AUTO_START keeps a
    // goodbye from launching a service that has already gone.
    g_dbus_connection_call(bus_, kName, session_.c_str(), "org.freedesktop.Secret.Session", "Close",
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr,
                           nullptr);
  }
  g_object_unref(bus_);
}

// Takes ownership of the error and frees it on return, so callers must not touch it afterwards.
// The name is read first because describe() strips it. Once set, lost_ is not cleared; the owner
// has to open a new connection.
std::string SecretServiceConnection::failed(GError* error) {
  ErrorPtr owned(error);
  if (error != nullptr) {
    const std::string name = remote_name(error);
    if (service_missing(error) || name == "org.freedesktop.Secret.Error.NoSession" ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
      lost_ = true;
    }
  }
  return describe(error);
}

Result<std::pair<std::unique_ptr<SecretServiceConnection>, SecretServiceConnection::Items>>
SecretServiceConnection::open(const Attributes* search) {
  // The key pair is made while the bus connection is set up.
  auto keys = std::async(std::launch::async, &TransferKeys::generate);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  // Collected before either result is checked, so the key thread has finished on every path from
  // here.
  auto made = keys.get();
  if (!bus) {
    ErrorPtr owned(error);
    return fail(describe(error));
  }
  if (!made) {
    g_object_unref(bus);
    return fail(made.error());
  }
  // Declared outside the loop's scope, because the replies are read after the loop is gone.
  Pending opened;
  Pending found;
  {
    LocalLoop loop;
    // Both calls go out before either is awaited, so a search costs no extra round trip. It needs
    // no session, as SearchItems returns only paths.
    start(bus, kPath, kService, "OpenSession",
          g_variant_new("(sv)", TransferKeys::kAlgorithm, bytes(made->public_key())), "(vo)",
          opened);
    if (search) {
      start(bus, kPath, kService, "SearchItems", g_variant_new("(@a{ss})", attribute_dict(*search)),
            "(aoao)", found);
    } else {
      found.done = true;
    }
    // Both are awaited even if the first failed: a reply still in flight would otherwise write
    // into a Pending that no longer exists.
    loop.run_until(opened.done);
    loop.run_until(found.done);
  }
  if (opened.error || found.error) {
    // If both calls failed, the opening's error is reported and the search's is only freed. If
    // just the search failed, other holds null and first is the search's error.
    ErrorPtr other(opened.error ? found.error : nullptr);
    GError* first = opened.error ? opened.error : found.error;
    ErrorPtr owned(first);
    g_object_unref(bus);
    return fail(describe(first));
  }
  // Child 0 of "(vo)" is a variant box, so it is unwrapped once more to reach the service's public
  // key.
  VariantPtr output(g_variant_get_child_value(opened.reply.get(), 0));
  VariantPtr peer(g_variant_get_variant(output.get()));
  const gchar* session = nullptr;
  g_variant_get_child(opened.reply.get(), 1, "&o", &session);
  // The "(vo)" check covers the box but not its content, so the type is tested before bytes_of()
  // reads it as bytes.
  if (!g_variant_is_of_type(peer.get(), G_VARIANT_TYPE_BYTESTRING)) {
    g_object_unref(bus);
    return fail("the credential store answered with an unusable session key");
  }
  auto cipher = made->agree(bytes_of(peer.get()));
  if (!cipher) {
    g_object_unref(bus);
    return fail(cipher.error());
  }
  // From here the connection owns bus, which is why the earlier exits unref it by hand. The
  // session path is copied out of the reply.
  std::unique_ptr<SecretServiceConnection> connection(
      new SecretServiceConnection(bus, session, std::move(*cipher)));
  Items items;
  if (search) items = items_of(found.reply.get());
  return std::pair(std::move(connection), std::move(items));
}

Result<SecretServiceConnection::Items> SecretServiceConnection::search(
    const Attributes& attributes) {
  GError* error = nullptr;
  auto reply = call(bus_, kPath, kService, "SearchItems",
                    g_variant_new("(@a{ss})", attribute_dict(attributes)), "(aoao)", &error);
  if (!reply) return fail(failed(error));
  return items_of(reply.get());
}

// The reply holds the paths unlocked at once and a prompt for the rest. Asked for A and B with B
// already open, it may be ([B], prompt); the prompt's result [A] then makes the answer [B, A]. If
// the user dismisses the prompt the list is empty, which create_item() takes as a refusal.
Result<std::vector<std::string>> SecretServiceConnection::unlock(
    const std::vector<std::string>& paths) {
  GError* error = nullptr;
  auto reply = call(bus_, kPath, kService, "Unlock", g_variant_new("(@ao)", path_array(paths)),
                    "(aoo)", &error);
  if (!reply) return fail(failed(error));
  VariantPtr done(g_variant_get_child_value(reply.get(), 0));
  auto unlocked = paths_of(done.get());
  const gchar* prompt = nullptr;
  g_variant_get_child(reply.get(), 1, "&o", &prompt);
  if (std::string_view(prompt) == "/") return unlocked;
  auto answer = run_prompt(bus_, prompt, &error);
  if (!answer) return fail(failed(error));
  if (!*answer) return std::vector<std::string>();  // the user left it locked
  if (g_variant_is_of_type(answer->value().get(), G_VARIANT_TYPE("ao"))) {
    for (auto& path : paths_of(answer->value().get())) unlocked.push_back(std::move(path));
  }
  return unlocked;
}

// Asks for a single item, so the reply's dictionary has at most the one entry that is read; an
// empty one becomes nullopt.
Result<std::optional<std::string>> SecretServiceConnection::secret(const std::string& item) {
  GError* error = nullptr;
  auto reply =
      call(bus_, kPath, kService, "GetSecrets",
           g_variant_new("(@aoo)", path_array({item}), session_.c_str()), "(a{o(oayays)})", &error);
  if (!reply) return fail(failed(error));
  VariantPtr secrets(g_variant_get_child_value(reply.get(), 0));
  if (g_variant_n_children(secrets.get()) == 0) return std::optional<std::string>();
  VariantPtr entry(g_variant_get_child_value(secrets.get(), 0));
  // The entry's value is (session, parameters, value, content type): child 1 is the IV and child 2
  // the encrypted secret.
  VariantPtr value(g_variant_get_child_value(entry.get(), 1));
  VariantPtr iv(g_variant_get_child_value(value.get(), 1));
  VariantPtr sealed(g_variant_get_child_value(value.get(), 2));
  auto text = cipher_.open({bytes_of(iv.get()), bytes_of(sealed.get())});
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(*text));
}

// Has three outcomes: an empty string when the item is stored, the D-Bus error name when the
// collection is locked or missing and create_item() can do something about it, and a failure for
// everything else.
Result<std::string> SecretServiceConnection::create_item_in(const std::string& collection,
                                                            const std::string& label,
                                                            const Attributes& attributes,
                                                            std::string_view secret) {
  auto sealed = cipher_.seal(secret);
  if (!sealed) return fail(sealed.error());
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Attributes",
                        attribute_dict(attributes));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Label",
                        g_variant_new_string(label.c_str()));
  GVariant* value = g_variant_new("(o@ay@ays)", session_.c_str(), bytes(sealed->iv),
                                  bytes(sealed->value), "text/plain");
  GError* error = nullptr;
  // TRUE asks the service to replace an item with the same attributes. The call consumes both the
  // builder and value, so neither is freed here.
  auto reply = call(bus_, collection.c_str(), "org.freedesktop.Secret.Collection", "CreateItem",
                    g_variant_new("(a{sv}@(oayays)b)", &properties, value, TRUE), "(oo)", &error);
  if (!reply) {
    // The caller looks at the remote name; the text is made there.
    const std::string name = error ? remote_name(error) : "";
    // Checked before failed() because these cases are not final. The error is freed here since it
    // goes no further.
    if (name == "org.freedesktop.Secret.Error.IsLocked" ||
        name == "org.freedesktop.Secret.Error.NoSuchObject" ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT)) {
      g_error_free(error);
      return name.empty() ? std::string("org.freedesktop.Secret.Error.NoSuchObject") : name;
    }
    return fail(failed(error));
  }
  const gchar* prompt = nullptr;
  g_variant_get_child(reply.get(), 1, "&o", &prompt);
  if (std::string_view(prompt) != "/") {
    auto answer = run_prompt(bus_, prompt, &error);
    if (!answer) return fail(failed(error));
    if (!*answer) return fail("the credential store did not keep the entry");
  }
  return std::string();
}

// Tries the default alias first, then repairs what stood in the way, by unlocking or creating the
// collection, and tries once more. The usual case thus takes a single CreateItem call.
Status SecretServiceConnection::create_item(const std::string& label, const Attributes& attributes,
                                            std::string_view secret) {
  auto refused = create_item_in(kDefaultAlias, label, attributes, secret);
  if (!refused) return fail(refused.error());
  if (refused->empty()) return ok();
  // Shared by the calls below. Each one that sets it returns at once, so it is null again whenever
  // the next call starts.
  GError* error = nullptr;
  std::string collection;
  if (*refused == "org.freedesktop.Secret.Error.IsLocked") {
    // Resolves the alias to the collection's own path, which both the unlock and the second
    // attempt use.
    auto alias =
        call(bus_, kPath, kService, "ReadAlias", g_variant_new("(s)", "default"), "(o)", &error);
    if (!alias) return fail(failed(error));
    const gchar* path = nullptr;
    g_variant_get(alias.get(), "(&o)", &path);
    collection = path;
    auto unlocked = unlock({collection});
    if (!unlocked) return fail(unlocked.error());
    if (unlocked->empty()) return fail("the credential store did not keep the entry");
  } else {
    // No default collection yet: the keyring makes one (and may ask for its password).
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label",
                          g_variant_new_string("Default keyring"));
    auto made = call(bus_, kPath, kService, "CreateCollection",
                     g_variant_new("(a{sv}s)", &properties, "default"), "(oo)", &error);
    if (!made) return fail(failed(error));
    const gchar* path = nullptr;
    const gchar* prompt = nullptr;
    g_variant_get(made.get(), "(&o&o)", &path, &prompt);
    collection = path;
    // "/" in place of a collection means it is made only after the prompt, whose result then
    // carries the new path. Otherwise the path is in the reply and no prompt is run.
    if (collection == "/") {
      auto answer = run_prompt(bus_, prompt, &error);
      if (!answer) return fail(failed(error));
      if (!*answer || !g_variant_is_of_type(answer->value().get(), G_VARIANT_TYPE_OBJECT_PATH)) {
        return fail("the credential store did not keep the entry");
      }
      collection = g_variant_get_string(answer->value().get(), nullptr);
    }
  }
  // A second refusal is final, so a collection that stays locked can't cause an endless loop of
  // prompts.
  auto again = create_item_in(collection, label, attributes, secret);
  if (!again) return fail(again.error());
  if (!again->empty()) return fail("the credential store did not keep the entry");
  return ok();
}

// Succeeds when the item is deleted or was already gone. A prompt path other than "/" means the
// deletion still waits for the user, and a dismissal is reported as a failure because the item
// remains.
Status SecretServiceConnection::delete_item(const std::string& item) {
  GError* error = nullptr;
  auto reply =
      call(bus_, item.c_str(), "org.freedesktop.Secret.Item", "Delete", nullptr, "(o)", &error);
  if (!reply) {
    // Gone in the meantime is what was asked for.
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
        (error && remote_name(error) == "org.freedesktop.Secret.Error.NoSuchObject")) {
      g_error_free(error);
      return ok();
    }
    return fail(failed(error));
  }
  const gchar* prompt = nullptr;
  g_variant_get(reply.get(), "(&o)", &prompt);
  if (std::string_view(prompt) == "/") return ok();
  auto answer = run_prompt(bus_, prompt, &error);
  if (!answer) return fail(failed(error));
  if (!*answer) return fail("the credential store kept the entry");
  return ok();
}

}  // namespace qm::platform
