#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::ai {

// Trimmed, ASCII letters lowered, every backslash a forward slash.
std::string normalize_model_key(std::string_view text);

// Appends every string of the value, trimmed, when non-empty and not yet listed; depth
// first, arrays in order, objects by member name.
void collect_json_strings(const nlohmann::json& value, std::vector<std::string>& strings);

// The installed model that `model` names in LM Studio's listing, as listed. Exact keys and
// `key@variant` win over everything; only then is a model key allowed to contain the wanted
// key (or the other way round), so publisher, format or path texts never match.
std::optional<std::string> find_installed_model(const nlohmann::json& listing,
                                                std::string_view model);

// Whether the loaded-models listing holds `installed` exactly or as `installed@variant`.
bool is_model_loaded(const nlohmann::json& listing, std::string_view installed);

}  // namespace qm::ai
