/*
 * Keeps the hosted account's sign-in in the platform credential store, as one JSON record that
 * replaces an older layout of four separate entries. Loading prefers the record and otherwise
 * gathers the older entries, opens them and rewrites them as a record. Each store call goes
 * through the three entry functions, which name the action and entry in their errors. In both
 * saving and migrating, older entries are removed only after the record is written, so a failed
 * write loses nothing.
 */
#include "ai/pro/credential_entries.h"

#include <array>

namespace qm::pro {

namespace {

// Shared by the clean-up after a save and by the full delete, so an entry added to the older
// layout must be listed here to be removed.
constexpr std::array<std::string_view, 4> kOldEntries = {kOldDeviceKeyEntry, kOldCredentialIdEntry,
                                                         kOldAccountIdEntry, kOldEmailEntry};

std::string entry_failure(std::string_view action, std::string_view account,
                          const std::string& cause) {
  return std::string(action) + " Pro credential (" + std::string(account) + "): " + cause;
}

void delete_old_entries(platform::CredentialStore& store) {
  // Failures are ignored because leftovers do no harm while the record exists: load_credential
  // reads the record first.
  for (auto account : kOldEntries) (void)credential_entry_delete(store, account);
}

// The older layout as one record; nothing without both an id and a key.
Result<std::optional<CredentialRecord>> read_old_layout(platform::CredentialStore& store) {
  auto id = credential_entry_get(store, kOldCredentialIdEntry);
  if (!id) return fail(id.error());
  // An absent id or key means no sign-in, whereas a failed read is an error. Keeping the two apart
  // stops a store failure from looking like a signed-out account.
  if (!*id) return std::optional<CredentialRecord>();
  auto key = credential_entry_get(store, kOldDeviceKeyEntry);
  if (!key) return fail(key.error());
  if (!*key) return std::optional<CredentialRecord>();
  auto account = credential_entry_get(store, kOldAccountIdEntry);
  if (!account) return fail(account.error());
  auto email = credential_entry_get(store, kOldEmailEntry);
  if (!email) return fail(email.error());
  // Account id and e-mail are passed on as optionals, so an older sign-in without them still
  // loads.
  return CredentialRecord{std::move(**key), std::move(**id), std::move(*account),
                          std::move(*email)};
}

}  // namespace

Result<std::optional<std::string>> credential_entry_get(platform::CredentialStore& store,
                                                        std::string_view account) {
  auto text = store.read(kProCredentialService, account, platform::Unlock::Allowed);
  if (!text) return fail(entry_failure("read", account, text.error().text));
  // An empty text is reported like an absent entry, so callers have one case to test.
  if (*text && (*text)->empty()) return std::optional<std::string>();
  return std::move(*text);
}

Status credential_entry_set(platform::CredentialStore& store, std::string_view account,
                            std::string_view text) {
  auto written = store.write(kProCredentialService, account, text);
  if (!written) return fail(entry_failure("save", account, written.error().text));
  return ok();
}

Status credential_entry_delete(platform::CredentialStore& store, std::string_view account) {
  auto removed = store.remove(kProCredentialService, account);
  if (!removed) return fail(entry_failure("delete", account, removed.error().text));
  return ok();
}

Result<DeviceCredential> open_credential(const CredentialRecord& record) {
  auto key = decode_device_key(record.deviceKeyPem);
  // Decoding can fail on a damaged key, and the caller then gets no credential at all instead of
  // one that cannot sign.
  if (!key) return fail("decode Pro device key: " + key.error());
  return DeviceCredential{record.credentialId, record.accountId, record.email, std::move(*key)};
}

Result<std::optional<DeviceCredential>> load_credential(platform::CredentialStore& store) {
  auto text = credential_entry_get(store, kCredentialEntry);
  if (!text) return fail(text.error());
  // Once a record is present the older entries are not consulted, even when the record is
  // unreadable or has an empty key or id. The first is an error, the second counts as not signed
  // in.
  if (*text) {
    auto record = parse_credential_record(**text);
    if (!record) return fail("read Pro credential: the stored sign-in is unreadable");
    if (record->deviceKeyPem.empty() || record->credentialId.empty())
      return std::optional<DeviceCredential>();
    auto credential = open_credential(*record);
    if (!credential) return fail(credential.error());
    return std::optional<DeviceCredential>(std::move(*credential));
  }

  auto old = read_old_layout(store);
  if (!old) return fail(old.error());
  if (!*old) return std::optional<DeviceCredential>();
  // The key is decoded before anything is written, so older entries with an undecodable key are
  // neither migrated nor deleted.
  auto credential = open_credential(**old);
  if (!credential) return fail(credential.error());
  // A failed write keeps the older entries; the next load migrates again.
  if (credential_entry_set(store, kCredentialEntry, encode_credential_record(**old)))
    delete_old_entries(store);
  // Returned whether or not the migration was written: the sign-in is already usable in memory.
  return std::optional<DeviceCredential>(std::move(*credential));
}

Status save_credential(platform::CredentialStore& store, const CredentialRecord& record) {
  if (auto written =
          credential_entry_set(store, kCredentialEntry, encode_credential_record(record));
      !written)
    return written;
  // Runs only after the record is stored. The other order could leave no sign-in at all if the
  // write failed.
  delete_old_entries(store);
  return ok();
}

Status delete_credential_entries(platform::CredentialStore& store) {
  // Holds the result of the record's removal and, while that is a success, is replaced by the
  // first failure below.
  Status first = credential_entry_delete(store, kCredentialEntry);
  for (auto account : kOldEntries) {
    auto removed = credential_entry_delete(store, account);
    // Only a success may be overwritten. If the second and fourth older entries fail, the second
    // one's error is returned, yet the loop still tries the rest.
    if (first && !removed) first = removed;
  }
  return first;
}

}  // namespace qm::pro
