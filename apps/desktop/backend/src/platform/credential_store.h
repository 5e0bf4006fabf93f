#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::platform {

// The system credential store: one secret text per (service, account) entry. Each call is
// one store access. No plaintext fallback: without a store the calls fail with a clear
// text. Error texts are the store's own description and never hold the secret.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // nullopt: no entry.
  virtual Result<std::optional<std::string>> read(std::string_view service,
                                                  std::string_view account) = 0;
  // Creates the entry or replaces its text.
  virtual Status write(std::string_view service, std::string_view account,
                       std::string_view secret) = 0;
  // An absent entry is not an error.
  virtual Status remove(std::string_view service, std::string_view account) = 0;
};

}  // namespace qm::platform
