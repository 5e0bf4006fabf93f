#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::test {

// Base64url without padding, decoded; nothing for any other alphabet or a padded text.
std::optional<std::string> decode_base64url(std::string_view text);

// Whether `sig64` (86 characters: r then s, base64url) is a P-256 signature of the text's
// SHA-256 by the key of the SubjectPublicKeyInfo PEM.
bool verify_device_signature(const std::string& public_pem, std::string_view text,
                             std::string_view sig64);

}  // namespace qm::test
