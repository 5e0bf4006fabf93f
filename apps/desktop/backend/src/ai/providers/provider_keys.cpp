/*
 * Saves, deletes, reads and lists provider keys in the credential store passed in, and keeps no
 * copy between calls. Save and delete first resolve the page's provider text to an id, change the
 * store, then answer with a freshly read state. That state holds masked keys only; the full key is
 * returned solely by the read that serves a classification request.
 */
#include "ai/providers/provider_keys.h"

#include "ai/parsing/provider_table.h"
#include "ai/parsing/text_rules.h"
#include "ai/providers/provider_key_rules.h"

namespace qm::ai {

// The ordered JSON type writes members in the order they are assigned here, not sorted by name.
nlohmann::ordered_json to_json(const ProviderKeyState& state) {
  nlohmann::ordered_json out;
  out["supported"] = state.supported;
  out["message"] = state.message;
  auto providers = nlohmann::ordered_json::array();
  for (const auto& entry : state.providers) {
    nlohmann::ordered_json item;
    item["id"] = entry.id;
    item["label"] = entry.label;
    item["hasKey"] = entry.has_key;
    item["masked"] = entry.masked;
    item["locked"] = entry.locked;
    providers.push_back(std::move(item));
  }
  out["providers"] = std::move(providers);
  out["locked"] = state.locked;
  return out;
}

CredentialEntry provider_key_entry(std::string_view id) {
  // Saving, reading, deleting and listing all find a key through this pair; changing either part
  // would leave keys already stored out of reach.
  return {std::string(kCredentialService), "api_key_" + std::string(id)};
}

Result<std::string> read_provider_key(platform::CredentialStore& store, std::string_view id,
                                      std::string_view label) {
  const auto entry = provider_key_entry(id);
  auto stored = store.read(entry.service, entry.account, platform::Unlock::Allowed);
  if (!stored) return fail("read " + std::string(label) + " provider key: " + stored.error().text);
  // Two layers are tested: the result says whether the store could be read, the optional inside it
  // whether an entry exists.
  if (!*stored) {
    return fail("Save a " + std::string(label) + " API key before using cloud classification.");
  }
  return std::move(**stored);
}

Result<ProviderKeyState> save_provider_key(platform::CredentialStore& store,
                                           std::string_view provider, std::string_view key) {
  const auto id = parse_provider(provider);
  if (!id) return fail(id.error());
  const auto trimmed = trim_text(key);
  // The same trimmed text is checked and stored, so blanks pasted around a key never reach the
  // store.
  if (auto checked = check_provider_key(*id, trimmed); !checked) return fail(checked.error());
  const auto entry = provider_key_entry(*id);
  if (auto written = store.write(entry.service, entry.account, trimmed); !written) {
    return fail("save " + std::string(provider_label(*id)) +
                " provider key: " + written.error().text);
  }
  // The state covers all key-taking providers, so a read error for another one is returned here
  // even though this key has been written.
  return provider_key_state(store);
}

Result<ProviderKeyState> delete_provider_key(platform::CredentialStore& store,
                                             std::string_view provider) {
  const auto id = parse_provider(provider);
  if (!id) return fail(id.error());
  const auto entry = provider_key_entry(*id);
  if (auto removed = store.remove(entry.service, entry.account); !removed) {
    return fail("delete " + std::string(provider_label(*id)) +
                " provider key: " + removed.error().text);
  }
  return provider_key_state(store);
}

Result<ProviderKeyState> provider_key_state(platform::CredentialStore& store) {
  ProviderKeyState state;
  for (const auto& row : provider_table()) {
    if (!row.requires_key) continue;
    const auto entry = provider_key_entry(row.id);
    // Listing must not raise an unlock prompt, so a locked keyring comes back as an error, handled
    // next.
    auto stored = store.read(entry.service, entry.account, platform::Unlock::Never);
    ProviderKeyEntry item{.id = std::string(row.id), .label = std::string(row.label)};
    // The locked case has to come before the general error: it marks one entry and lets the list
    // go on, while any other read error ends the whole call.
    if (!stored && stored.error().locked) {
      item.has_key = true;
      item.locked = true;
      state.locked = true;
    } else if (!stored) {
      return fail("read " + std::string(row.label) +
                  " provider key status: " + stored.error().text);
    } else if (*stored) {
      // An entry that exists but holds an empty text counts as no key.
      item.has_key = !(*stored)->empty();
      item.masked = mask_provider_key(**stored);
    }
    state.providers.push_back(std::move(item));
  }
  return state;
}

}  // namespace qm::ai
