#pragma once

#include "platform/credential_store.h"

namespace qm::platform {

// The Secret Service on the session bus through libsecret: one item per entry in the default
// collection, found by its attributes `service` and `account`.
class SecretCredentialStore final : public CredentialStore {
 public:
  Result<std::optional<std::string>> read(std::string_view service,
                                          std::string_view account) override;
  Status write(std::string_view service, std::string_view account,
               std::string_view secret) override;
  Status remove(std::string_view service, std::string_view account) override;
};

}  // namespace qm::platform
