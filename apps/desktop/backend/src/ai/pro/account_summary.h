#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::pro {

// One signed-in computer of the account.
struct AccountDevice {
  std::string credentialId;
  std::optional<std::string> createdAt;
  std::optional<std::string> lastUsedAt;
};

// The hosted account as the page shows it. `error`: "NETWORK", "UNAUTHENTICATED" or
// "NOT_CONFIGURED".
struct AccountSummary {
  bool signedIn = false;
  std::optional<std::string> accountId;
  std::optional<std::string> email;
  bool emailIsPrivateRelay = false;
  bool configured = false;
  std::vector<AccountDevice> devices;
  std::optional<std::string> error;
};

// Members in declared order.
nlohmann::ordered_json to_json(const AccountSummary& summary);

// The domain of Apple's private e-mail relay, compared after the last "@".
bool email_is_private_relay(const std::optional<std::string>& email);

AccountSummary signed_out_summary();
AccountSummary summary_with_error(std::optional<std::string> account_id,
                                  std::optional<std::string> email, std::string code);
AccountSummary summary_from_status(const nlohmann::json& reply,
                                   std::optional<std::string> account_id,
                                   std::optional<std::string> email);
std::vector<AccountDevice> parse_devices(const nlohmann::json& items);

}  // namespace qm::pro
