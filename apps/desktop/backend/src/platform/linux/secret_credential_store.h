#pragma once

#include <memory>
#include <mutex>

#include "platform/credential_store.h"

namespace qm::platform {

class SecretServiceConnection;

// The Secret Service on the session bus: one item per entry in the default collection, found
// by its attributes `service` and `account`. The encrypted session is opened on first use and
// kept for later calls (a new one is opened when the service lost it).
class SecretCredentialStore final : public CredentialStore {
 public:
  SecretCredentialStore();
  ~SecretCredentialStore() override;

  Result<std::optional<std::string>> read(std::string_view service,
                                          std::string_view account) override;
  Status write(std::string_view service, std::string_view account,
               std::string_view secret) override;
  Status remove(std::string_view service, std::string_view account) override;

 private:
  std::mutex mutex_;
  std::unique_ptr<SecretServiceConnection> connection_;
};

}  // namespace qm::platform
