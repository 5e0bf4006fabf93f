#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The text of vault-roots.json: {"version": 1, "roots": [...]}, two-space indentation,
// no line break after the closing brace; parts of a path that are not UTF-8 become U+FFFD.
std::string stored_roots_text(const std::vector<std::filesystem::path>& roots);

// The roots of a version-1 file; nothing for any other text.
std::optional<std::vector<std::filesystem::path>> parse_stored_roots(std::string_view text);

}  // namespace qm
