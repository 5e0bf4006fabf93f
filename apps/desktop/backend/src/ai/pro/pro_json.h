#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::pro {

// Strict JSON in which no object names a member twice; the error describes the fault
// (never quoting the text, which may hold a key).
Result<nlohmann::json> parse_json_unique_members(std::string_view text);

// Compact UTF-8 JSON; object members come out sorted by the byte order of their keys.
std::string compact_json(const nlohmann::json& value);

// The trimmed text of a member that is a text with something besides white space.
std::optional<std::string> json_string_field(const nlohmann::json& value, std::string_view name);

}  // namespace qm::pro
