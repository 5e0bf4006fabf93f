/*
 * Decides whether a typed provider key may be saved and how a stored one may be shown. Both work
 * on characters and not bytes, so each tests for valid UTF-8 before it counts.
 */
#include "ai/providers/provider_key_rules.h"

#include "ai/parsing/provider_table.h"
#include "ai/parsing/text_rules.h"
#include "util/utf8.h"

namespace qm::ai {

namespace {

constexpr std::size_t kMaskedEnds = 4;

std::string joined_prefixes(const AiProvider& row) {
  std::string out;
  for (const auto prefix : row.prefixes) {
    if (!out.empty()) out += " or ";
    out += prefix;
  }
  return out;
}

}  // namespace

Status check_provider_key(std::string_view id, std::string_view key) {
  const auto row = provider_by_id(id);
  if (!row) return fail(row.error());
  const std::string label(row->label);
  if (!row->requires_key) return fail(label + " does not use saved API keys.");
  const auto trimmed = trim_text(key);
  if (trimmed.empty()) return fail("Enter a " + label + " API key before saving.");
  // A key that is not UTF-8 cannot be counted; it is refused as too short.
  if (!utf8::is_valid(trimmed) || char_count(trimmed) < row->min_length) {
    return fail(label + " keys should be at least " + std::to_string(row->min_length) +
                " characters.");
  }
  if (char_count(trimmed) > kMaxProviderKeyChars) {
    return fail(label + " keys should be at most " + std::to_string(kMaxProviderKeyChars) +
                " characters.");
  }
  // A provider without known prefixes accepts any key that passed the length checks.
  if (row->prefixes.empty()) return ok();
  for (const auto prefix : row->prefixes) {
    if (trimmed.starts_with(prefix)) return ok();
  }
  return fail(label + " keys should start with " + joined_prefixes(*row) + ".");
}

std::string mask_provider_key(std::string_view key) {
  if (!utf8::is_valid(key)) return "saved";
  const std::size_t count = char_count(key);
  // At exactly 8 characters the two ends would together show the whole key, so masking starts at
  // 9.
  if (count <= 2 * kMaskedEnds) return "saved";
  // For a key of 12 characters the head is characters 1 to 4, and the tail starts after the first
  // 8. The skip is measured in bytes, as `substr` needs, and so lands on a character boundary.
  const auto head = take_chars(key, kMaskedEnds);
  // The last four scalar values: skip all but them from the front.
  const auto skipped = take_chars(key, count - kMaskedEnds).size();
  return std::string(head) + "..." + std::string(key.substr(skipped));
}

}  // namespace qm::ai
