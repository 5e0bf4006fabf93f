#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::pro {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// This computer's P-256 private key (its public key derivable from it).
using DeviceKey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// A fresh key: 32 random bytes, drawn again until they are a valid P-256 scalar.
DeviceKey new_device_key();

// PKCS#8 "PRIVATE KEY" PEM, LF line breaks. Error: "encode Pro device key: {e}".
Result<std::string> encode_device_key(const DeviceKey& key);

// SubjectPublicKeyInfo "PUBLIC KEY" PEM of the public key (uncompressed point).
// Error: "encode Pro device public key: {e}".
Result<std::string> encode_device_public_key(const DeviceKey& key);

// A PKCS#8 PEM holding a P-256 private key; the error is the reader's description (never
// any of the PEM text).
Result<DeviceKey> decode_device_key(std::string_view pem);

// 22 characters: 16 random bytes in base64url without padding.
std::string new_credential_id();

// ECDSA P-256 over SHA-256 of the bytes: r then s, 32 bytes each, base64url without padding
// (86 characters).
std::string sign_with_device_key(const DeviceKey& key, std::string_view bytes);

// Base64url of RFC 4648 section 5, without padding.
std::string base64url(std::string_view bytes);

}  // namespace qm::pro
