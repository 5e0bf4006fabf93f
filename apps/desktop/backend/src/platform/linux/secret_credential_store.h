#pragma once

#include "platform/credential_store.h"

namespace qm::platform {

// The Secret Service on the session bus through libsecret: one item per entry in the default
// collection, found by its attributes `service` and `account`. A read that may not unlock
// reports a locked item as locked and never opens the keyring's prompt.
class SecretCredentialStore final : public CredentialStore {
 public:
  CredentialResult<std::optional<std::string>> read(std::string_view service,
                                                    std::string_view account,
                                                    Unlock unlock) override;
  CredentialResult<void> write(std::string_view service, std::string_view account,
                               std::string_view secret) override;
  CredentialResult<void> remove(std::string_view service, std::string_view account) override;
};

}  // namespace qm::platform
