#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// Whether a call may ask the person to unlock the store (the keyring's password prompt).
// Calls made without a user action use Never: a locked entry then fails as locked instead.
enum class Unlock { Never, Allowed };

// A failed store call: the store's own description, and whether the only trouble is that
// the entry sits in a locked store (it exists, but cannot be read now).
struct CredentialError {
  std::string text;
  bool locked = false;
};

template <class T>
using CredentialResult = std::expected<T, CredentialError>;

// The system credential store: one secret text per (service, account) entry. Each call is
// one store access. No plaintext fallback: without a store the calls fail with a clear
// text. Error texts are the store's own description and never hold the secret.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // nullopt: no entry.
  virtual CredentialResult<std::optional<std::string>> read(std::string_view service,
                                                            std::string_view account,
                                                            Unlock unlock) = 0;
  // Creates the entry or replaces its text; a locked store asks to be unlocked.
  virtual CredentialResult<void> write(std::string_view service, std::string_view account,
                                       std::string_view secret) = 0;
  // An absent entry is not an error; a locked store asks to be unlocked.
  virtual CredentialResult<void> remove(std::string_view service, std::string_view account) = 0;
};

}  // namespace qm::platform
