#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::ai {

// Provider keys live in the system credential store under this service, one account per
// provider ("api_key_" + id). The full key never leaves the back end.
inline constexpr std::string_view kCredentialService = "ZizeduvodOZ";
inline constexpr std::string_view kProviderKeyMessage =
    "Provider keys are stored in the operating system credential store.";

// One provider as the page sees it: the key only in its masked form. A key in a locked
// keyring is there (`has_key`) but unread: no mask, and `locked` set.
struct ProviderKeyEntry {
  std::string id;
  std::string label;
  bool has_key = false;
  std::string masked;
  bool locked = false;
};

// The answer of every key command: one entry per provider that takes a key, in table order;
// `locked` when a saved key sits in a keyring that is locked now.
struct ProviderKeyState {
  bool supported = true;
  std::string message{kProviderKeyMessage};
  std::vector<ProviderKeyEntry> providers;
  bool locked = false;
};

nlohmann::ordered_json to_json(const ProviderKeyState& state);

// The credential-store entry of a provider's key.
struct CredentialEntry {
  std::string service;
  std::string account;
};
CredentialEntry provider_key_entry(std::string_view id);

// The stored key, unchanged (a locked keyring may ask to be unlocked); no entry: "Save a
// {label} API key before using cloud classification."
Result<std::string> read_provider_key(platform::CredentialStore& store, std::string_view id,
                                      std::string_view label);

// Bodies of the three key commands; `provider` as the page sends it. The state never unlocks
// the keyring; saving and deleting may.
Result<ProviderKeyState> save_provider_key(platform::CredentialStore& store,
                                           std::string_view provider, std::string_view key);
Result<ProviderKeyState> delete_provider_key(platform::CredentialStore& store,
                                             std::string_view provider);
Result<ProviderKeyState> provider_key_state(platform::CredentialStore& store);

}  // namespace qm::ai
