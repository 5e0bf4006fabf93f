/*
 * Converts the stored sign-in and the list of pending revokes between structs and compact JSON
 * text. Parsing is all or nothing: a wrong type in one member makes the whole text unreadable, so
 * callers never get a half-filled value. The list functions also keep one entry per credential id
 * and a capped length when an entry is added.
 */
#include "ai/pro/credential_records.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ai/pro/pro_json.h"

namespace qm::pro {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Invalid UTF-8 is written as the replacement character, so encoding does not throw over a bad
// byte in an e-mail or id.
std::string compact(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Tells a missing or mistyped member from an empty one: an empty text is returned as a value, and
// load_credential decides what it means.
std::optional<std::string> required_text(const json& object, std::string_view key) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// Missing or null: none; a text: that text; anything else: unreadable.
bool read_optional_text(const json& object, std::string_view key, std::optional<std::string>& out) {
  const auto member = object.find(key);
  if (member == object.end() || member->is_null()) return true;
  // The result says whether the member is readable, not whether it is there; `out` is left
  // untouched unless a text was found.
  if (!member->is_string()) return false;
  out = member->get<std::string>();
  return true;
}

std::optional<PendingRevoke> read_pending_revoke(const json& item) {
  // This test comes first because looking up a member by key makes sense only on an object.
  if (!item.is_object()) return std::nullopt;
  auto id = required_text(item, "credentialId");
  auto key = required_text(item, "keyPem");
  if (!id || !key) return std::nullopt;
  return PendingRevoke{std::move(*id), std::move(*key)};
}

}  // namespace

std::string encode_credential_record(const CredentialRecord& record) {
  ordered_json out = ordered_json::object();
  out["deviceKeyPem"] = record.deviceKeyPem;
  out["credentialId"] = record.credentialId;
  // Absent values are left out instead of written as null. The parser accepts both forms, so
  // either reads back as none.
  if (record.accountId) out["accountId"] = *record.accountId;
  if (record.email) out["email"] = *record.email;
  return compact(out);
}

std::optional<CredentialRecord> parse_credential_record(std::string_view text) {
  auto value = parse_json_unique_members(text);
  if (!value || !value->is_object()) return std::nullopt;
  CredentialRecord record;
  auto key = required_text(*value, "deviceKeyPem");
  auto id = required_text(*value, "credentialId");
  if (!key || !id) return std::nullopt;
  record.deviceKeyPem = std::move(*key);
  record.credentialId = std::move(*id);
  // A number as "accountId" rejects the whole record, although a missing one would be accepted.
  if (!read_optional_text(*value, "accountId", record.accountId) ||
      !read_optional_text(*value, "email", record.email))
    return std::nullopt;
  return record;
}

std::optional<std::vector<PendingRevoke>> parse_pending_revokes(std::string_view text) {
  auto value = parse_json_unique_members(text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<PendingRevoke> list;
  for (const auto& item : *value) {
    auto entry = read_pending_revoke(item);
    // One bad entry discards the whole list. The caller gets nothing, which is distinct from the
    // empty list that "[]" gives.
    if (!entry) return std::nullopt;
    list.push_back(std::move(*entry));
  }
  return list;
}

std::vector<PendingRevoke> add_pending_revoke(std::vector<PendingRevoke> list, PendingRevoke item) {
  // An earlier entry with the same id is dropped, so the new key replaces the old one and the
  // entry moves to the end. With ids A, B, C, adding A gives B, C, A.
  std::erase_if(
      list, [&](const PendingRevoke& entry) { return entry.credentialId == item.credentialId; });
  list.push_back(std::move(item));
  // The newest entries are at the back, so the surplus is cut from the front. One entry above the
  // cap removes just the oldest; the size test keeps the end of the range from falling before its
  // start.
  if (list.size() > kMaxPendingRevokes)
    list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kMaxPendingRevokes));
  return list;
}

std::string encode_pending_revokes(const std::vector<PendingRevoke>& list) {
  // Starts as an explicit array, so an empty list is written as "[]" and not as null, which
  // parse_pending_revokes would refuse.
  ordered_json out = ordered_json::array();
  for (const auto& entry : list)
    out.push_back(ordered_json{{"credentialId", entry.credentialId}, {"keyPem", entry.keyPem}});
  return compact(out);
}

}  // namespace qm::pro
