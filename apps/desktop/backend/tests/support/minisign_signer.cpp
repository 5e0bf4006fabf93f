/*
 * Builds minisign key and signature files in memory from an Ed25519 key and a random eight-byte
 * key id. sign() makes two signatures with raw_sign(): one over the file or its digest, and one
 * over that signature plus the trusted comment. The binary parts are base64-encoded on their own
 * lines, and the finished text is encoded once more as a whole. The options produce files whose
 * parts disagree, for testing a verifier's refusals.
 */
#include "support/minisign_signer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace qm::test {

struct MinisignSigner::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

std::string encode_base64(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes: 42 bytes need 56 + 1. The resize below drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

MinisignSigner::MinisignSigner() : key_(std::make_unique<Key>()) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  if (context == nullptr || EVP_PKEY_keygen_init(context) != 1 ||
      EVP_PKEY_keygen(context, &key_->pkey) != 1) {
    EVP_PKEY_CTX_free(context);
    throw std::runtime_error("Ed25519 key generation failed");
  }
  EVP_PKEY_CTX_free(context);
  RAND_bytes(key_id_.data(), static_cast<int>(key_id_.size()));
}

MinisignSigner::~MinisignSigner() = default;

std::string MinisignSigner::public_key_setting() const {
  std::string raw(32, '\0');
  std::size_t length = raw.size();
  EVP_PKEY_get_raw_public_key(key_->pkey, reinterpret_cast<unsigned char*>(raw.data()), &length);
  // The box holds 2 bytes of algorithm, 8 of key id and 32 of key, 42 in all.
  const std::string box =
      "Ed" + std::string(reinterpret_cast<const char*>(key_id_.data()), key_id_.size()) + raw;
  // minisign names the key by its id, bytes reversed, in upper-case hexadecimal.
  std::string id_text;
  // An id of bytes 01 02 03 04 05 06 07 08 becomes "0807060504030201".
  for (auto it = key_id_.rbegin(); it != key_id_.rend(); ++it) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    id_text += kDigits[*it >> 4];
    id_text += kDigits[*it & 15];
  }
  return encode_base64("untrusted comment: minisign public key " + id_text + "\n" +
                       encode_base64(box) + "\n");
}

std::string MinisignSigner::raw_sign(std::string_view message) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  std::size_t length = signature.size();
  // The digest argument stays null because Ed25519 does its own hashing and takes the message in
  // one call; the signature is 64 bytes.
  if (EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey) != 1 ||
      EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
    EVP_MD_CTX_free(context);
    throw std::runtime_error("Ed25519 signing failed");
  }
  EVP_MD_CTX_free(context);
  return signature;
}

std::string MinisignSigner::sign(std::string_view file, const std::string& trusted_comment,
                                 const Options& options) const {
  std::string message(file);
  // The prehashed form signs the 64-byte BLAKE2b-512 digest in place of the file, and the "ED"
  // mark below must agree with that choice.
  if (options.prehashed) {
    std::string digest(64, '\0');
    unsigned int length = 0;
    EVP_Digest(file.data(), file.size(), reinterpret_cast<unsigned char*>(digest.data()), &length,
               EVP_blake2b512(), nullptr);
    message = digest;
  }
  const std::string signature = raw_sign(message);
  // Another id changes just the label in the file; the signature still comes from this object's
  // key.
  const auto& id = options.key_id ? *options.key_id : key_id_;
  const std::string box = std::string(options.prehashed ? "ED" : "Ed") +
                          std::string(reinterpret_cast<const char*>(id.data()), id.size()) +
                          signature;
  // The second signature covers the 64 raw signature bytes followed by the comment, without the
  // mark and key id. With `shown_comment` set, the file shows a text this signature does not
  // cover.
  const std::string global = raw_sign(signature + trusted_comment);
  const std::string text = "untrusted comment: signature from a test key\n" + encode_base64(box) +
                           "\ntrusted comment: " + options.shown_comment.value_or(trusted_comment) +
                           "\n" + encode_base64(global) + "\n";
  return encode_base64(text);
}

}  // namespace qm::test
