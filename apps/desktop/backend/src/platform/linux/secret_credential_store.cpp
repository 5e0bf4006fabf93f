/*
 * Keeps secrets in the desktop's keyring through libsecret, found again by a service and an
 * account name. read() searches for the items itself, which lets it tell a locked entry from a
 * missing one and decide whether an unlock prompt may appear; write() and remove() use libsecret's
 * password calls with the same schema. An error from libsecret goes through failure(), which takes
 * over the GError and turns it into text for the user. The calls are synchronous, so the caller is
 * blocked for as long as the service, or a prompt, takes.
 */
#include "platform/linux/secret_credential_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <string_view>

namespace qm::platform {

namespace {

// Items are matched by their attributes only, so the schema name may change without
// losing entries.
const SecretSchema kSchema = {"raz.adedidirazo.ziro.Credential",
                              SECRET_SCHEMA_DONT_MATCH_NAME,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

constexpr std::string_view kLockedText =
    "the keyring is locked; unlock it when it asks for its password, or in your desktop's "
    "passwords tool (such as Passwords and Keys), and try again";
constexpr std::string_view kNoCollectionText =
    "the Secret Service has no default keyring to keep it in; create a keyring and make it the "
    "default, or unlock the default one, in your desktop's passwords tool (such as Passwords "
    "and Keys), and try again";

// unique_ptr skips its deleter for null, so this wrapper and those below can take the result of a
// failed call before the error is checked.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;

struct HashUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using AttributesPtr = std::unique_ptr<GHashTable, HashUnref>;

struct ItemListFree {
  // Drops the reference on each item and frees the list itself.
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// True when the failure means nobody answers for the Secret Service on the session bus.
bool service_missing(const GError* error) {
  if (error->domain == G_IO_ERROR) return true;  // no session bus to talk to
  if (error->domain != G_DBUS_ERROR) return false;
  // These codes cover a name that nobody owns and a service that the bus could not start. Other
  // bus errors come from a service that did answer, or have another cause.
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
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

// True when a write found no collection to create the item in: the default alias points at
// a keyring that does not exist (the service answers with the object path it looked for).
bool collection_missing(const GError* error) {
  // libsecret's own error needs no look at the message; the bus errors below are too general to go
  // by the code alone.
  if (error->domain == SECRET_ERROR) return error->code == SECRET_ERROR_NO_SUCH_OBJECT;
  if (error->domain != G_DBUS_ERROR || error->message == nullptr) return false;
  if (error->code != G_DBUS_ERROR_UNKNOWN_METHOD && error->code != G_DBUS_ERROR_UNKNOWN_OBJECT)
    return false;
  // A message that names a path such as /org/freedesktop/secrets/collection/login matches. An
  // unknown method or object elsewhere does not, and keeps its own text.
  return std::string_view(error->message).find("/collection/") != std::string_view::npos;
}

bool store_locked(const GError* error) {
  return error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED;
}

// The `true` marks the error as a locked store, so callers need not compare the text.
std::unexpected<CredentialError> locked_failure() {
  return std::unexpected(CredentialError{std::string(kLockedText), true});
}

// The store's description of a failure; never holds the secret (libsecret never puts it
// in a message).
std::unexpected<CredentialError> failure(GError* raw, bool writing = false) {
  // Takes ownership: the error is freed on return, so the caller must not use it afterwards.
  ErrorPtr error(raw);
  if (!error)
    return std::unexpected(CredentialError{"the credential store failed without a reason"});
  if (store_locked(error.get())) return locked_failure();
  // Only a write creates an item and so needs a default keyring; for a read or removal the same
  // error keeps its own description.
  if (writing && collection_missing(error.get()))
    return std::unexpected(CredentialError{std::string(kNoCollectionText)});
  // Cuts the D-Bus error name from the front of the message. Domain and code stay as they were, so
  // service_missing() still works below.
  if (g_dbus_error_is_remote_error(error.get())) g_dbus_error_strip_remote_error(error.get());
  std::string text = error->message ? error->message : "unknown failure";
  if (service_missing(error.get())) {
    return std::unexpected(CredentialError{"no Secret Service answers on the session bus (" + text +
                                           "); start a keyring such as GNOME Keyring or KWallet"});
  }
  return std::unexpected(CredentialError{std::move(text)});
}

}  // namespace

CredentialResult<std::optional<std::string>> SecretCredentialStore::read(std::string_view service,
                                                                         std::string_view account,
                                                                         Unlock unlock) {
  // A string_view need not end in a NUL, which the C calls rely on, so both names are copied
  // first.
  const std::string service_text(service);
  const std::string account_text(account);
  GError* error = nullptr;
  ServicePtr secret_service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
  if (error) return failure(error);
  AttributesPtr attributes(secret_attributes_build(&kSchema, "service", service_text.c_str(),
                                                   "account", account_text.c_str(), nullptr));
  // Without SECRET_SEARCH_UNLOCK a locked item is listed as locked and nothing prompts.
  int flags = SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS;
  if (unlock == Unlock::Allowed) flags |= SECRET_SEARCH_UNLOCK;
  ItemListPtr items(secret_service_search_sync(secret_service.get(), &kSchema, attributes.get(),
                                               static_cast<SecretSearchFlags>(flags), nullptr,
                                               &error));
  if (error) return failure(error);
  bool found_locked = false;
  // Several items can match, for instance in different keyrings. The first unlocked one with a
  // secret wins, so a locked item earlier in the list does not hide it.
  for (GList* node = items.get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret_item_get_locked(item)) {
      found_locked = true;
      continue;
    }
    ValuePtr value(secret_item_get_secret(item));
    // An item without a loaded secret is passed over like one that does not match.
    if (!value) continue;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // Copied by length while `value` still owns the bytes.
    return std::optional<std::string>(std::string(bytes, length));
  }
  // Reported only when no item could be read. The empty optional below is a success that means no
  // entry was found.
  if (found_locked) return locked_failure();
  return std::optional<std::string>();
}

CredentialResult<void> SecretCredentialStore::write(std::string_view service,
                                                    std::string_view account,
                                                    std::string_view secret) {
  // libsecret keeps text up to its first NUL; a cut secret must not pass for the whole.
  if (secret.find('\0') != std::string_view::npos) {
    return std::unexpected(
        CredentialError{"the secret holds a NUL character, which the store cannot keep"});
  }
  const std::string service_text(service);
  const std::string account_text(account);
  const std::string secret_text(secret);
  // The label is what a passwords tool shows; the entry is found by its attributes, not by this
  // text.
  const std::string label = "Quillmark AI: " + account_text;
  GError* error = nullptr;
  // An entry with the same service and account in the default keyring is updated, not doubled. The
  // last nullptr ends the attribute list.
  const gboolean stored = secret_password_store_sync(
      &kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret_text.c_str(), nullptr, &error,
      "service", service_text.c_str(), "account", account_text.c_str(), nullptr);
  if (error) return failure(error, true);
  if (!stored)
    return std::unexpected(CredentialError{"the credential store did not keep the entry"});
  return {};
}

// Only the error is looked at, so the caller cannot tell a removed entry from one that was never
// there, and removing twice succeeds.
CredentialResult<void> SecretCredentialStore::remove(std::string_view service,
                                                     std::string_view account) {
  const std::string service_text(service);
  const std::string account_text(account);
  GError* error = nullptr;
  // FALSE without an error means nothing matched, which is no failure.
  secret_password_clear_sync(&kSchema, nullptr, &error, "service", service_text.c_str(), "account",
                             account_text.c_str(), nullptr);
  if (error) return failure(error);
  return {};
}

}  // namespace qm::platform
