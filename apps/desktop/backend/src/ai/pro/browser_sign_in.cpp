/*
 * Prepares a browser sign-in with PKCE: it opens a loopback port, derives the verifier, challenge
 * and state from bytes the caller supplies, and builds the authorize address from them. Only the
 * hash of the verifier goes into the address; the verifier itself stays in the result for the
 * later exchange.
 */
#include "ai/pro/browser_sign_in.h"

#include <openssl/evp.h>

#include "ai/pro/device_key.h"

namespace qm::pro {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that those from 0x80 up give a valid index after the shift. A
  // space (0x20) becomes "%20", and "é" in UTF-8 becomes "%C3%A9".
  for (unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string code_challenge(std::string_view verifier) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(verifier.data(), verifier.size(), digest, &size, EVP_sha256(), nullptr);
  return base64url(std::string_view(reinterpret_cast<const char*>(digest), size));
}

Result<BrowserSignIn> prepare_browser_sign_in(platform::LoopbackListeners& listeners,
                                              std::string_view auth_base, std::string_view provider,
                                              std::string_view verifier_bytes,
                                              std::string_view state_bytes) {
  // The listener comes first because its port is part of the redirect address.
  auto listener = listeners.listen();
  if (!listener) return fail("open a local sign-in port: " + listener.error());
  auto port = (*listener)->port();
  if (!port) return fail("read the local sign-in port: " + port.error());

  BrowserSignIn sign_in;
  // Unpadded base64url turns 32 bytes into 43 characters, so the lengths stated in the header need
  // 32 bytes each for verifier and state.
  sign_in.code_verifier = base64url(verifier_bytes);
  sign_in.state = base64url(state_bytes);
  while (auth_base.ends_with('/')) auth_base.remove_suffix(1);
  const std::string redirect = "http://127.0.0.1:" + std::to_string(*port) + "/callback";
  sign_in.authorize_url =
      std::string(auth_base) + "/auth/v1/authorize?provider=" + percent_encode(provider) +
      "&redirect_to=" + percent_encode(redirect) +
      "&code_challenge=" + percent_encode(code_challenge(sign_in.code_verifier)) +
      "&code_challenge_method=s256&state=" + percent_encode(sign_in.state);
  // Ownership moves into the result, so the port stays open as long as the caller keeps it.
  sign_in.listener = std::move(*listener);
  return sign_in;
}

}  // namespace qm::pro
