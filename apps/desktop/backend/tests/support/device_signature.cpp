/*
 * Checks a device's signature independently of the code that made it. The base64url text is
 * decoded to 64 raw bytes, these are rebuilt as the DER structure OpenSSL expects, and the result
 * is verified against the public key. Each malformed input gives a plain refusal.
 */
#include "support/device_signature.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace qm::test {

std::optional<std::string> decode_base64url(std::string_view text) {
  // One leftover character carries only 6 bits, too few for a byte, so no valid text has this
  // length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string standard(text);
  for (char& c : standard) {
    if (c == '-')
      c = '+';
    else if (c == '_')
      c = '/';
    else if (c == '+' || c == '/' || c == '=')
      return std::nullopt;
  }
  while (standard.size() % 4 != 0) standard += '=';
  std::string out(standard.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(standard.data()),
                                static_cast<int>(standard.size()));
  if (n < 0) return std::nullopt;
  // The decoder counts padding as zero bytes, so they are cut off here. "QQ" becomes "QQ==",
  // decodes to 3 bytes and is trimmed to the single byte "A".
  out.resize(static_cast<std::size_t>(n) - (text.size() % 4 == 2   ? 2
                                            : text.size() % 4 == 3 ? 1
                                                                   : 0));
  return out;
}

bool verify_device_signature(const std::string& public_pem, std::string_view text,
                             std::string_view sig64) {
  auto raw = decode_base64url(sig64);
  // 64 bytes need 86 characters: padded to 88 they decode to 66 bytes, less 2.
  if (!raw || raw->size() != 64 || sig64.size() != 86) return false;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(public_pem.data(), static_cast<int>(public_pem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
  // The signature takes ownership of both numbers, so they are not freed separately.
  ECDSA_SIG_set0(sig.get(), BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
  unsigned char* der = nullptr;
  // Given a null pointer, the encoder allocates the buffer itself; it is released below with
  // OPENSSL_free.
  const int der_size = i2d_ECDSA_SIG(sig.get(), &der);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Only 1 means verified. Failures can be 0 or negative, so a plain truth test would accept some
  // errors.
  const bool ok =
      EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
      EVP_DigestVerify(ctx.get(), der, static_cast<std::size_t>(der_size),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  OPENSSL_free(der);
  return ok;
}

}  // namespace qm::test
