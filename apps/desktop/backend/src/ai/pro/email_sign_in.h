#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "ai/pro/account_summary.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/service_request.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// Creates an account; a service that still wants the address confirmed answers without a
// token, which fails with the confirm text (the page then asks for the code).
Result<AccountSummary> sign_up(platform::CredentialStore& store, std::string_view email,
                               std::string_view password);

Result<AccountSummary> sign_in_with_password(platform::CredentialStore& store,
                                             std::string_view email, std::string_view password);

// Confirms the address with the code that was e-mailed.
Result<AccountSummary> verify_email_code(platform::CredentialStore& store, std::string_view email,
                                         std::string_view code);

// Sends one auth call and hands its access token to enrolment; `no_token` is the error when
// the reply carries none. The token is used for that one request and dropped.
Result<AccountSummary> finish_auth_sign_in(platform::CredentialStore& store,
                                           const ProConfig& config, const HostedClient& client,
                                           std::string_view path, const nlohmann::json& body,
                                           std::string_view no_token, std::string_view email);

}  // namespace qm::pro
