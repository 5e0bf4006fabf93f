#pragma once

#include "platform/credential_store.h"

namespace qm::platform {

// The store as work without a user action sees it (start-up, the key state, the account
// status): reads never unlock, so nothing asks for the keyring's password by itself.
class NeverUnlock final : public CredentialStore {
 public:
  explicit NeverUnlock(CredentialStore& store) : store_(store) {}
  CredentialResult<std::optional<std::string>> read(std::string_view service,
                                                    std::string_view account, Unlock) override {
    return store_.read(service, account, Unlock::Never);
  }
  CredentialResult<void> write(std::string_view service, std::string_view account,
                               std::string_view secret) override {
    return store_.write(service, account, secret);
  }
  CredentialResult<void> remove(std::string_view service, std::string_view account) override {
    return store_.remove(service, account);
  }

 private:
  CredentialStore& store_;
};

// The store as one user action sees it: a locked store may ask to be unlocked, but only
// once. After a call came back locked (the person dismissed the prompt), every later call
// of the action fails at once as locked instead of asking again.
class UnlockOnce final : public CredentialStore {
 public:
  explicit UnlockOnce(CredentialStore& store) : store_(store) {}
  CredentialResult<std::optional<std::string>> read(std::string_view service,
                                                    std::string_view account,
                                                    Unlock unlock) override {
    if (refused_) return std::unexpected(*refused_);
    return note(store_.read(service, account, unlock));
  }
  CredentialResult<void> write(std::string_view service, std::string_view account,
                               std::string_view secret) override {
    if (refused_) return std::unexpected(*refused_);
    return note(store_.write(service, account, secret));
  }
  CredentialResult<void> remove(std::string_view service, std::string_view account) override {
    if (refused_) return std::unexpected(*refused_);
    return note(store_.remove(service, account));
  }

 private:
  template <class T>
  CredentialResult<T> note(CredentialResult<T> result) {
    if (!result && result.error().locked) refused_ = result.error();
    return result;
  }

  CredentialStore& store_;
  std::optional<CredentialError> refused_;
};

}  // namespace qm::platform
