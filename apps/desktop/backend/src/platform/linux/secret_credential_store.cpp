#include "platform/linux/secret_credential_store.h"

#include <functional>

#include "platform/linux/secret_service_connection.h"

namespace qm::platform {

namespace {

using Attributes = SecretServiceConnection::Attributes;
using Items = SecretServiceConnection::Items;

// Items carry the schema name as well (the attribute libsecret's schemas add), so entries
// stay shared with tools that look them up by schema. Searches match on the two
// attributes only.
constexpr const char* kSchemaName = "raz.adedidirazo.ziro.Credential";

Attributes entry_attributes(std::string_view service, std::string_view account) {
  return {{"service", std::string(service)}, {"account", std::string(account)}};
}

// The unlocked items, after asking the keyring to unlock the rest.
Result<std::vector<std::string>> usable(SecretServiceConnection& connection, Items items) {
  if (items.locked.empty()) return std::move(items.unlocked);
  auto unlocked = connection.unlock(items.locked);
  if (!unlocked) return fail(unlocked.error());
  for (auto& path : *unlocked) items.unlocked.push_back(std::move(path));
  return std::move(items.unlocked);
}

}  // namespace

SecretCredentialStore::SecretCredentialStore() = default;
SecretCredentialStore::~SecretCredentialStore() = default;

// Runs `body` on the kept session (opening one, with the search sent along, when there is
// none). A failure that shows the session gone is tried once more on a new one.
template <class T>
Result<T> with_session(std::unique_ptr<SecretServiceConnection>& kept, const Attributes* search,
                       const std::function<Result<T>(SecretServiceConnection&, Items)>& body) {
  for (int attempt = 0;; ++attempt) {
    Items items;
    const bool fresh = !kept;
    if (fresh) {
      auto opened = SecretServiceConnection::open(search);
      if (!opened) return fail(opened.error());
      kept = std::move(opened->first);
      items = std::move(opened->second);
    } else if (search) {
      auto found = kept->search(*search);
      if (!found) {
        const bool lost = kept->lost();
        if (lost) kept.reset();
        if (lost && attempt == 0) continue;
        return fail(found.error());
      }
      items = std::move(*found);
    }
    auto result = body(*kept, std::move(items));
    if (result || !kept->lost()) return result;
    kept.reset();
    if (fresh || attempt > 0) return result;
  }
}

Result<std::optional<std::string>> SecretCredentialStore::read(std::string_view service,
                                                               std::string_view account) {
  const std::lock_guard lock(mutex_);
  const Attributes search = entry_attributes(service, account);
  return with_session<std::optional<std::string>>(
      connection_, &search,
      [](SecretServiceConnection& connection, Items items) -> Result<std::optional<std::string>> {
        auto paths = usable(connection, std::move(items));
        if (!paths) return fail(paths.error());
        if (paths->empty()) return std::optional<std::string>();
        return connection.secret(paths->front());
      });
}

Status SecretCredentialStore::write(std::string_view service, std::string_view account,
                                    std::string_view secret) {
  // The store keeps text; a secret cut at a NUL must not pass for the whole.
  if (secret.find('\0') != std::string_view::npos) {
    return fail("the secret holds a NUL character, which the store cannot keep");
  }
  const std::lock_guard lock(mutex_);
  Attributes attributes = entry_attributes(service, account);
  attributes.emplace_back("xdg:schema", kSchemaName);
  const std::string label = "Quillmark AI: " + std::string(account);
  auto written = with_session<bool>(
      connection_, nullptr, [&](SecretServiceConnection& connection, Items) -> Result<bool> {
        auto created = connection.create_item(label, attributes, secret);
        if (!created) return fail(created.error());
        return true;
      });
  if (!written) return fail(written.error());
  return ok();
}

Status SecretCredentialStore::remove(std::string_view service, std::string_view account) {
  const std::lock_guard lock(mutex_);
  const Attributes search = entry_attributes(service, account);
  auto removed = with_session<bool>(
      connection_, &search, [](SecretServiceConnection& connection, Items items) -> Result<bool> {
        auto paths = usable(connection, std::move(items));
        if (!paths) return fail(paths.error());
        for (const auto& path : *paths) {
          if (auto deleted = connection.delete_item(path); !deleted) return fail(deleted.error());
        }
        return true;
      });
  if (!removed) return fail(removed.error());
  return ok();
}

}  // namespace qm::platform
