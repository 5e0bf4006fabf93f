#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ai/pro/credential_records.h"
#include "ai/pro/device_key.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// The credential-store service of the hosted account (shared with the provider keys).
inline constexpr std::string_view kProCredentialService = "ZizeduvodOZ";

inline constexpr std::string_view kCredentialEntry = "pro_credential";
inline constexpr std::string_view kPendingRevokesEntry = "pro_pending_revokes";
// The older layout of four entries, in the order they are deleted.
inline constexpr std::string_view kOldDeviceKeyEntry = "pro_device_key";
inline constexpr std::string_view kOldCredentialIdEntry = "pro_credential_id";
inline constexpr std::string_view kOldAccountIdEntry = "pro_account_id";
inline constexpr std::string_view kOldEmailEntry = "pro_account_email";

// The loaded sign-in; kept by the operation that loaded it only.
struct DeviceCredential {
  std::string credential_id;
  std::optional<std::string> account_id;
  std::optional<std::string> email;
  DeviceKey signing_key;
};

// One entry's text; nothing when it is absent or empty. Whether a locked keyring may be
// unlocked is up to the store the caller passes (platform/credential_access.h).
// Error: "read Pro credential ({account}): {e}".
Result<std::optional<std::string>> credential_entry_get(platform::CredentialStore& store,
                                                        std::string_view account);
// Error: "save Pro credential ({account}): {e}".
Status credential_entry_set(platform::CredentialStore& store, std::string_view account,
                            std::string_view text);
// An absent entry counts as deleted. Error: "delete Pro credential ({account}): {e}".
Status credential_entry_delete(platform::CredentialStore& store, std::string_view account);

// The record with its key decoded. Error: "decode Pro device key: {e}".
Result<DeviceCredential> open_credential(const CredentialRecord& record);

// The stored sign-in, migrating the older layout once; nothing when none is stored.
Result<std::optional<DeviceCredential>> load_credential(platform::CredentialStore& store);

// Writes the record, then removes the older entries (their failures ignored).
Status save_credential(platform::CredentialStore& store, const CredentialRecord& record);

// Removes the record and the older entries, all five tried; the first failure is returned.
Status delete_credential_entries(platform::CredentialStore& store);

}  // namespace qm::pro
