#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qm::ai {

// Readers of one field of a model's answer entry; each takes the value as found (null
// when the key is absent) and gives nothing when the value is unusable.

// The title trimmed, leading "-" marks then leading "*" marks removed, trimmed again, cut to
// 220 characters; possibly empty.
std::string clean_title(std::string_view title);

// 1 to 4 from an unsigned JSON integer or a quadrant alias ("q3", "delegate", ...).
std::optional<std::uint8_t> read_quadrant(const nlohmann::json& value);

// Any JSON number, or a whole text read as a decimal number, clamped into 0 to 1; 0.7 for
// anything else, infinity and not-a-number included.
double read_confidence(const nlohmann::json& value);

// 1 to 65535 from an unsigned JSON integer or a text of digits with an optional "+".
std::optional<std::uint16_t> read_line_number(const nlohmann::json& value);

// A text trimmed and cut to `limit` characters; nothing when not a text or empty.
std::optional<std::string> read_bounded_text(const nlohmann::json& value, std::size_t limit);

// The value of `key` in an entry object, else of `fallback_key` when `key` is absent (a key
// present with null counts as present); null when neither is there.
const nlohmann::json& field(const nlohmann::json& entry, std::string_view key,
                            std::string_view fallback_key = {});

}  // namespace qm::ai
