#include "ai/pro/account_summary.h"

#include "ai/parsing/text_rules.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/pro_json.h"

namespace qm::pro {

namespace {

constexpr std::string_view kPrivateRelayDomain = "privaterelay.appleid.com";

nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json to_json(const AccountSummary& summary) {
  nlohmann::ordered_json devices = nlohmann::ordered_json::array();
  for (const auto& device : summary.devices)
    devices.push_back({{"credentialId", device.credentialId},
                       {"createdAt", optional_text(device.createdAt)},
                       {"lastUsedAt", optional_text(device.lastUsedAt)}});
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["signedIn"] = summary.signedIn;
  out["accountId"] = optional_text(summary.accountId);
  out["email"] = optional_text(summary.email);
  out["emailIsPrivateRelay"] = summary.emailIsPrivateRelay;
  out["configured"] = summary.configured;
  out["devices"] = std::move(devices);
  out["error"] = optional_text(summary.error);
  return out;
}

bool email_is_private_relay(const std::optional<std::string>& email) {
  if (!email) return false;
  const auto at = email->rfind('@');
  const std::string_view domain =
      at == std::string::npos ? std::string_view(*email) : std::string_view(*email).substr(at + 1);
  return ai::ascii_lower(domain) == kPrivateRelayDomain;
}

AccountSummary signed_out_summary() {
  AccountSummary summary;
  summary.configured = pro_configured();
  return summary;
}

AccountSummary summary_with_error(std::optional<std::string> account_id,
                                  std::optional<std::string> email, std::string code) {
  AccountSummary summary;
  summary.signedIn = true;
  summary.accountId = std::move(account_id);
  summary.emailIsPrivateRelay = email_is_private_relay(email);
  summary.email = std::move(email);
  summary.configured = code != "NOT_CONFIGURED";
  summary.error = std::move(code);
  return summary;
}

AccountSummary summary_from_status(const nlohmann::json& reply,
                                   std::optional<std::string> account_id,
                                   std::optional<std::string> email) {
  AccountSummary summary;
  summary.signedIn = true;
  summary.configured = true;
  auto named = json_string_field(reply, "accountId");
  summary.accountId = named ? std::move(named) : std::move(account_id);
  summary.emailIsPrivateRelay = email_is_private_relay(email);
  summary.email = std::move(email);
  if (reply.is_object()) {
    const auto devices = reply.find("devices");
    if (devices != reply.end() && devices->is_array()) summary.devices = parse_devices(*devices);
  }
  return summary;
}

std::vector<AccountDevice> parse_devices(const nlohmann::json& items) {
  std::vector<AccountDevice> devices;
  if (!items.is_array()) return devices;
  for (const auto& item : items) {
    auto id = json_string_field(item, "credentialId");
    if (!id) continue;
    devices.push_back({std::move(*id), json_string_field(item, "createdAt"),
                       json_string_field(item, "lastUsedAt")});
  }
  return devices;
}

}  // namespace qm::pro
