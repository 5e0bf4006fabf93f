#pragma once

#include "ai/pro/account_summary.h"
#include "ai/pro/callback_wait.h"
#include "platform/credential_store.h"
#include "platform/loopback_listener.h"
#include "platform/opener.h"
#include "util/result.h"

namespace qm::pro {

struct BrowserSignInServices {
  platform::CredentialStore& store;
  platform::LoopbackListeners& listeners;
  platform::Opener& opener;
};

// Sign in with Apple in the default browser: opens the authorize address, waits for the
// loopback callback (cancelled by `cancel_browser_sign_in` or a newer sign-in), exchanges
// the code with this sign-in's PKCE verifier and enrols this computer.
Result<AccountSummary> sign_in_with_apple(const BrowserSignInServices& services,
                                          const CallbackWaitLimits& limits = {});

}  // namespace qm::pro
