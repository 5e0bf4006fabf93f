/*
 * Converts the list of vault roots to JSON text and back, without touching the disk. Reading is
 * all or nothing: one unexpected value rejects the whole text.
 */
#include "vault/roots_file.h"

#include <nlohmann/json.hpp>

namespace qm {

std::string stored_roots_text(const std::vector<std::filesystem::path>& roots) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["version"] = 1;
  record["roots"] = nlohmann::ordered_json::array();
  for (const auto& root : roots) record["roots"].push_back(root.string());
  // The replace handler keeps dump from throwing on a path that is not UTF-8; such a path does not
  // read back as the same path.
  return record.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::vector<std::filesystem::path>> parse_stored_roots(std::string_view text) {
  const auto record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return std::nullopt;
  const auto version = record.find("version");
  const auto roots = record.find("roots");
  if (version == record.end() || roots == record.end()) return std::nullopt;
  // Only an unsigned integer passes, so 1.0, -1 and "1" are refused.
  if (!version->is_number_unsigned() || version->get<std::uint64_t>() != 1) return std::nullopt;
  if (!roots->is_array()) return std::nullopt;
  std::vector<std::filesystem::path> parsed;
  for (const auto& root : *roots) {
    if (!root.is_string()) return std::nullopt;
    parsed.emplace_back(root.get<std::string>());
  }
  return parsed;
}

}  // namespace qm
