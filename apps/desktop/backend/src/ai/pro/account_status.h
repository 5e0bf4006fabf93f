#pragma once

#include <string_view>

#include "ai/pro/account_summary.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/service_request.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// Asks the account service about the stored sign-in. Fails only when the sign-in cannot be
// loaded or the client cannot be built; everything else is told through `error`.
Result<AccountSummary> read_account_status(platform::CredentialStore& store);

// Ends a sign-in: signs this computer out, registers a new device key with the access token
// (used for this one request, never kept), stores the sign-in and reads its status. The
// first three steps hold the sign-in lock, so sign-ins sent at once enrol one at a time.
Result<AccountSummary> enroll_device(platform::CredentialStore& store,
                                     std::string_view access_token, std::string_view email,
                                     const ProConfig& config, const HostedClient& client);

}  // namespace qm::pro
