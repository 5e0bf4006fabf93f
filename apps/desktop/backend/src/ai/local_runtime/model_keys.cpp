/*
 * Matches a wanted model name against LM Studio's JSON listings without relying on their layout:
 * strings are gathered from any depth and compared in normalized form. The search for an installed
 * model goes from strict to loose, while the loaded check stays strict. A found model keeps the
 * listing's own spelling, since the runtime code passes that text back to the tool.
 */
#include "ai/local_runtime/model_keys.h"

#include <algorithm>

#include "ai/parsing/text_rules.h"

namespace qm::ai {

namespace {

// Member names under which LM Studio's listings give a model's key.
bool is_model_key_field(std::string_view name) {
  return name == "modelKey" || name == "identifier";
}

void collect_model_keys(const nlohmann::json& value, std::vector<std::string>& keys) {
  if (value.is_array()) {
    for (const auto& element : value) collect_model_keys(element, keys);
  } else if (value.is_object()) {
    for (const auto& [name, member] : value.items()) {
      // A key field that holds a string is taken as it is; anything else, even a key field of
      // another type, is searched further down.
      if (is_model_key_field(name) && member.is_string()) {
        collect_json_strings(member, keys);
      } else {
        collect_model_keys(member, keys);
      }
    }
  }
}

// Both sides must be normalized already. Listed "google/gemma@q4" matches the key "google/gemma",
// but "google/gemma-4" does not, because the character after the key must be "@".
bool same_key(std::string_view listed, std::string_view key) {
  return listed == key ||
         (listed.size() > key.size() && listed.starts_with(key) && listed[key.size()] == '@');
}

std::optional<std::string> first_same_key(const std::vector<std::string>& strings,
                                          std::string_view key) {
  for (const auto& s : strings)
    if (same_key(normalize_model_key(s), key)) return s;
  return std::nullopt;
}

}  // namespace

std::string normalize_model_key(std::string_view text) {
  std::string key = ascii_lower(trim_text(text));
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

void collect_json_strings(const nlohmann::json& value, std::vector<std::string>& strings) {
  if (value.is_string()) {
    std::string text(trim_text(value.get_ref<const std::string&>()));
    if (!text.empty() && std::find(strings.begin(), strings.end(), text) == strings.end())
      strings.push_back(std::move(text));
  } else if (value.is_array() || value.is_object()) {
    // nlohmann::json keeps object members sorted by name, byte for byte.
    for (const auto& element : value) collect_json_strings(element, strings);
  }
}

std::optional<std::string> find_installed_model(const nlohmann::json& listing,
                                                std::string_view model) {
  const std::string key = normalize_model_key(model);
  std::vector<std::string> strings;
  collect_json_strings(listing, strings);
  // The first match in collection order wins, so a variant met earlier is chosen over the plain
  // key.
  if (auto exact = first_same_key(strings, key)) return exact;
  std::vector<std::string> keys;
  collect_model_keys(listing, keys);
  for (const auto& s : keys) {
    const std::string listed = normalize_model_key(s);
    // Wanted "gemma-4-26b" finds "google/gemma-4-26b-a4b" by the first test; wanted
    // "google/gemma-4-26b-a4b@q4" finds it by the second.
    if (listed.find(key) != std::string::npos || key.find(listed) != std::string::npos) return s;
  }
  return std::nullopt;
}

bool is_model_loaded(const nlohmann::json& listing, std::string_view installed) {
  std::vector<std::string> strings;
  collect_json_strings(listing, strings);
  return first_same_key(strings, normalize_model_key(installed)).has_value();
}

}  // namespace qm::ai
