#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace qm {

// The compact JSON text of a value, byte for byte what value.dump(-1, ' ', false, replace)
// gives, written faster for long strings: runs of text that need no escape are copied whole.
std::string json_text(const nlohmann::ordered_json& value);

}  // namespace qm
