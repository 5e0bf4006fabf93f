#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm {

// The compact JSON text of a value, byte for byte what value.dump(-1, ' ', false, replace)
// gives, written faster for long strings: runs of text that need no escape are copied whole.
// A prewritten value is written out as the text it holds.
std::string json_text(const nlohmann::ordered_json& value);

// JSON text being written by hand, in the bytes a prewritten value keeps.
using JsonBytes = std::vector<std::uint8_t>;

// Appends one string as json_text writes it.
void append_json_string(JsonBytes& out, std::string_view text);
void append_json_raw(JsonBytes& out, std::string_view text);

// A value whose JSON text is already written (a long answer built without a value tree).
nlohmann::ordered_json prewritten_json(JsonBytes&& text);
// The text of a prewritten value; nothing for any other value.
std::optional<std::string_view> prewritten_text(const nlohmann::ordered_json& value);
// The value itself: a prewritten one parsed into a tree, any other one unchanged.
nlohmann::ordered_json expand_prewritten(nlohmann::ordered_json value);

}  // namespace qm
