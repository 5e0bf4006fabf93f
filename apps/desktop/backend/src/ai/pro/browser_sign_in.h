#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/loopback_listener.h"
#include "util/result.h"

namespace qm::pro {

// A prepared browser sign-in: the address to open, the PKCE verifier and state, and the
// loopback listener that the browser is sent back to (closed when this is dropped).
struct BrowserSignIn {
  std::string authorize_url;
  std::string code_verifier;  // 43 characters
  std::string state;          // 43 characters
  std::unique_ptr<platform::LoopbackListener> listener;
};

// Every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%" and two upper-case hex digits.
std::string percent_encode(std::string_view text);

// Base64url (no padding) of the SHA-256 of the verifier.
std::string code_challenge(std::string_view verifier);

// Binds the listener and forms the authorize address for the provider. Errors:
// "open a local sign-in port: {e}", "read the local sign-in port: {e}".
Result<BrowserSignIn> prepare_browser_sign_in(platform::LoopbackListeners& listeners,
                                              std::string_view auth_base, std::string_view provider,
                                              std::string_view verifier_bytes,
                                              std::string_view state_bytes);

}  // namespace qm::pro
