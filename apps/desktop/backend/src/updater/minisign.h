#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signed message is BLAKE2b-512 of the file
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};  // over signature + trusted comment
};

// The build's key setting: base64 of the whole two-line public-key file.
Result<MinisignPublicKey> parse_public_key(std::string_view setting);

// A feed's signature: base64 of the whole four-line signature file.
Result<MinisignSignature> parse_signature(std::string_view feed_text);

// The message the file signature covers: the file itself ("Ed") or its BLAKE2b-512 ("ED").
// Checks the key id, the file signature over `signed_message`, then the trusted comment.
Status verify_signed_message(const MinisignPublicKey& key, const MinisignSignature& signature,
                             std::string_view signed_message);

// Checks what needs no file: the key id, then the trusted comment's own signature.
Status verify_trusted_comment(const MinisignPublicKey& key, const MinisignSignature& signature);

// BLAKE2b-512 of bytes, for the prehashed form.
std::array<std::uint8_t, 64> blake2b512(std::string_view bytes);

// Checks a whole file held in memory.
Status verify_bytes(const MinisignPublicKey& key, const MinisignSignature& signature,
                    std::string_view file);

// The version the release was signed for: the `version:` field of the tab-separated
// trusted comment; empty when there is none.
std::string signed_version(std::string_view trusted_comment);

}  // namespace qm::updater
