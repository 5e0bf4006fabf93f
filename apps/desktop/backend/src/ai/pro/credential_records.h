#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::pro {

// The stored sign-in (entry "pro_credential").
struct CredentialRecord {
  std::string deviceKeyPem;
  std::string credentialId;
  std::optional<std::string> accountId;
  std::optional<std::string> email;
};

// A revocation still owed to the account service (entry "pro_pending_revokes").
struct PendingRevoke {
  std::string credentialId;
  std::string keyPem;
  bool operator==(const PendingRevoke&) const = default;
};

inline constexpr std::size_t kMaxPendingRevokes = 3;

// Compact JSON, members in declared order; the optional ones only when present.
std::string encode_credential_record(const CredentialRecord& record);

// Nothing when the text is not such a record (also when a member is named twice).
std::optional<CredentialRecord> parse_credential_record(std::string_view text);

// Nothing unless the text is a JSON array of valid entries.
std::optional<std::vector<PendingRevoke>> parse_pending_revokes(std::string_view text);

// Replaces an entry of the same id, appends the item, keeps the newest three.
std::vector<PendingRevoke> add_pending_revoke(std::vector<PendingRevoke> list, PendingRevoke item);

// Compact JSON array, oldest first.
std::string encode_pending_revokes(const std::vector<PendingRevoke>& list);

}  // namespace qm::pro
