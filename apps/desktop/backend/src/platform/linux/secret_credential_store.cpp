#include "platform/linux/secret_credential_store.h"

#include <libsecret/secret.h>

#include <memory>

namespace qm::platform {

namespace {

// Items are matched by their attributes only, so the schema name may change without
// losing entries.
const SecretSchema kSchema = {"raz.adedidirazo.ziro.Credential",
                              SECRET_SCHEMA_DONT_MATCH_NAME,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct SecretFree {
  void operator()(gchar* text) const { secret_password_free(text); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

// True when the failure means nobody answers for the Secret Service on the session bus.
bool service_missing(const GError* error) {
  if (error->domain == G_IO_ERROR) return true;  // no session bus to talk to
  if (error->domain != G_DBUS_ERROR) return false;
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

// The store's description of a failure; never holds the secret (libsecret never puts it
// in a message).
std::string describe(GError* raw) {
  ErrorPtr error(raw);
  if (!error) return "the credential store failed without a reason";
  if (g_dbus_error_is_remote_error(error.get())) g_dbus_error_strip_remote_error(error.get());
  std::string text = error->message ? error->message : "unknown failure";
  if (service_missing(error.get())) {
    return "no Secret Service answers on the session bus (" + text +
           "); start a keyring such as GNOME Keyring or KWallet";
  }
  return text;
}

}  // namespace

Result<std::optional<std::string>> SecretCredentialStore::read(std::string_view service,
                                                               std::string_view account) {
  const std::string service_text(service);
  const std::string account_text(account);
  GError* error = nullptr;
  SecretPtr secret(secret_password_lookup_sync(&kSchema, nullptr, &error, "service",
                                               service_text.c_str(), "account",
                                               account_text.c_str(), nullptr));
  if (error) return fail(describe(error));
  if (!secret) return std::optional<std::string>();
  return std::optional<std::string>(std::string(secret.get()));
}

Status SecretCredentialStore::write(std::string_view service, std::string_view account,
                                    std::string_view secret) {
  // libsecret keeps text up to its first NUL; a cut secret must not pass for the whole.
  if (secret.find('\0') != std::string_view::npos) {
    return fail("the secret holds a NUL character, which the store cannot keep");
  }
  const std::string service_text(service);
  const std::string account_text(account);
  const std::string secret_text(secret);
  const std::string label = "Quillmark AI: " + account_text;
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(
      &kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret_text.c_str(), nullptr, &error,
      "service", service_text.c_str(), "account", account_text.c_str(), nullptr);
  if (error) return fail(describe(error));
  if (!stored) return fail("the credential store did not keep the entry");
  return ok();
}

Status SecretCredentialStore::remove(std::string_view service, std::string_view account) {
  const std::string service_text(service);
  const std::string account_text(account);
  GError* error = nullptr;
  // FALSE without an error means nothing matched, which is no failure.
  secret_password_clear_sync(&kSchema, nullptr, &error, "service", service_text.c_str(), "account",
                             account_text.c_str(), nullptr);
  if (error) return fail(describe(error));
  return ok();
}

}  // namespace qm::platform
