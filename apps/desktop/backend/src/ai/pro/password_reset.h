#pragma once

#include <string_view>

#include "ai/pro/account_summary.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// Asks the service to e-mail a reset code. Once the request is made the outcome is the same
// whatever the service answered, so nothing tells whether the address has an account.
Status send_password_reset(std::string_view email);

// Proves the code, sets the new password with the token the proof returned, then enrols
// this computer like every other sign-in.
Result<AccountSummary> reset_password(platform::CredentialStore& store, std::string_view email,
                                      std::string_view code, std::string_view password);

}  // namespace qm::pro
