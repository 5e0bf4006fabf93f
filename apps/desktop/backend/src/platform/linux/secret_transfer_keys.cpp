/*
 * Encrypts secrets for their trip over the session bus with a key that never crosses it.
 * TransferKeys::generate() makes a Diffie-Hellman pair whose public half goes to the service;
 * agree() combines the service's public half with the private one and derives an AES key. The
 * resulting TransferCipher seals outgoing secrets and opens incoming ones. The numbers, digests
 * and ciphers come from OpenSSL, and buffers holding key material are cleared on release.
 */
#include "platform/linux/secret_transfer_keys.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <array>

namespace qm::platform {

namespace {

// The AES-128 key length, and so the number of bytes agree() derives.
constexpr std::size_t kKeyBytes = 16;
// The AES block size, which is also the length of the CBC initialisation vector.
constexpr std::size_t kBlockBytes = 16;

// The clearing variant of free, because some of these numbers are the private exponent and the
// shared secret.
struct BnFree {
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;
struct BnCtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct KdfFree {
  void operator()(EVP_KDF* k) const { EVP_KDF_free(k); }
};
struct KdfCtxFree {
  void operator()(EVP_KDF_CTX* c) const { EVP_KDF_CTX_free(c); }
};
struct CipherFree {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Bytes that held key material are wiped before they are let go.
struct Wiped {
  // Size it once at construction: growing it later would move the bytes and leave the old buffer
  // unwiped.
  std::vector<unsigned char> bytes;
  ~Wiped() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

}  // namespace

// agree() fills this in. The cipher is a counted reference shared with the TransferKeys it came
// from, so either may be destroyed first.
struct TransferCipher::State {
  std::array<unsigned char, kKeyBytes> key{};
  CipherPtr cipher;
  ~State() { OPENSSL_cleanse(key.data(), key.size()); }
};

TransferCipher::TransferCipher(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here rather than earlier because unique_ptr needs the complete State to destroy it.
TransferCipher::~TransferCipher() = default;
TransferCipher::TransferCipher(TransferCipher&&) noexcept = default;
TransferCipher& TransferCipher::operator=(TransferCipher&&) noexcept = default;

Result<SealedSecret> TransferCipher::seal(std::string_view secret) const {
  SealedSecret sealed;
  // A fresh random IV for each call makes equal secrets encrypt differently; it travels beside the
  // ciphertext.
  sealed.iv.resize(kBlockBytes);
  if (RAND_bytes(sealed.iv.data(), static_cast<int>(kBlockBytes)) != 1) {
    return fail("no random bytes for the transfer");
  }
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> context(EVP_CIPHER_CTX_new());
  // CBC padding adds 1 to 16 bytes, so one spare block is enough. A 20-byte secret gets a 36-byte
  // buffer; Update writes 16 bytes, Final another 16, and the value is cut to 32.
  sealed.value.resize(secret.size() + kBlockBytes);
  int written = 0;
  int last = 0;
  if (!context ||
      EVP_EncryptInit_ex2(context.get(), state_->cipher.get(), state_->key.data(), sealed.iv.data(),
                          nullptr) != 1 ||
      EVP_EncryptUpdate(context.get(), sealed.value.data(), &written,
                        reinterpret_cast<const unsigned char*>(secret.data()),
                        static_cast<int>(secret.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), sealed.value.data() + written, &last) != 1) {
    return fail("the secret could not be encrypted for the transfer");
  }
  sealed.value.resize(static_cast<std::size_t>(written + last));
  return sealed;
}

Result<std::string> TransferCipher::open(const SealedSecret& sealed) const {
  // Padded CBC output is never empty and fills whole blocks, so anything else is refused before
  // decryption.
  if (sealed.iv.size() != kBlockBytes || sealed.value.empty() ||
      sealed.value.size() % kBlockBytes != 0) {
    return fail("the credential store sent a secret in an unexpected form");
  }
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> context(EVP_CIPHER_CTX_new());
  // Decryption may need a block more than its input. For 32 bytes that hold a 20-byte secret,
  // Update writes 16 and Final the last 4; Final fails if the padding is malformed. The buffer is
  // wiped on every return.
  Wiped plain{std::vector<unsigned char>(sealed.value.size() + kBlockBytes)};
  int written = 0;
  int last = 0;
  if (!context ||
      EVP_DecryptInit_ex2(context.get(), state_->cipher.get(), state_->key.data(), sealed.iv.data(),
                          nullptr) != 1 ||
      EVP_DecryptUpdate(context.get(), plain.bytes.data(), &written, sealed.value.data(),
                        static_cast<int>(sealed.value.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plain.bytes.data() + written, &last) != 1) {
    return fail("the credential store's secret could not be decrypted");
  }
  return std::string(reinterpret_cast<const char*>(plain.bytes.data()),
                     static_cast<std::size_t>(written + last));
}

struct TransferKeys::State {
  BnPtr prime;
  BnPtr secret;
  std::unique_ptr<EVP_KDF, KdfFree> kdf;
  CipherPtr cipher;
};

TransferKeys::TransferKeys(std::unique_ptr<State> state, std::vector<unsigned char> public_key)
    : state_(std::move(state)), public_key_(std::move(public_key)) {}
TransferKeys::~TransferKeys() = default;
TransferKeys::TransferKeys(TransferKeys&&) noexcept = default;
TransferKeys& TransferKeys::operator=(TransferKeys&&) noexcept = default;

// Computes 2^secret mod prime as the public key. The private exponent stays in the State for
// agree().
Result<TransferKeys> TransferKeys::generate() {
  auto state = std::make_unique<State>();
  std::unique_ptr<BN_CTX, BnCtxFree> context(BN_CTX_new());
  state->prime.reset(BN_get_rfc2409_prime_1024(nullptr));
  state->secret.reset(BN_secure_new());
  BnPtr base(BN_new());
  BnPtr exposed(BN_new());
  if (!context || !state->prime || !state->secret || !base || !exposed ||
      BN_set_word(base.get(), 2) != 1) {
    return fail("the transfer keys could not be made");
  }
  // A random exponent below 2^1023 (under half the prime), never zero.
  do {
    if (BN_priv_rand_ex(state->secret.get(), 1023, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY, 0,
                        nullptr) != 1) {
      return fail("no random bytes for the transfer keys");
    }
  } while (BN_is_zero(state->secret.get()));
  // Makes BN_mod_exp take its constant-time path, so timing doesn't depend on the exponent's bits.
  // It has to be set before the exponent is used.
  BN_set_flags(state->secret.get(), BN_FLG_CONSTTIME);
  if (BN_mod_exp(exposed.get(), base.get(), state->secret.get(), state->prime.get(),
                 context.get()) != 1) {
    return fail("the transfer keys could not be made");
  }
  // Fetched now so that agreeing costs only the arithmetic.
  state->kdf.reset(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
  state->cipher.reset(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
  if (!state->kdf || !state->cipher) return fail("the transfer cipher is not available");
  // Exactly as long as the number: at most 128 bytes for the 1024-bit prime, fewer if the top
  // bytes are zero.
  std::vector<unsigned char> public_key(static_cast<std::size_t>(BN_num_bytes(exposed.get())));
  BN_bn2bin(exposed.get(), public_key.data());
  return TransferKeys(std::move(state), std::move(public_key));
}

Result<TransferCipher> TransferKeys::agree(std::span<const unsigned char> peer_public) const {
  std::unique_ptr<BN_CTX, BnCtxFree> context(BN_CTX_new());
  BnPtr peer(BN_bin2bn(peer_public.data(), static_cast<int>(peer_public.size()), nullptr));
  BnPtr top(BN_dup(state_->prime.get()));
  BnPtr shared(BN_secure_new());
  if (!context || !peer || !top || !shared || BN_sub_word(top.get(), 1) != 1) {
    return fail("the session keys could not be agreed");
  }
  // Accepts 2 to prime - 2 only. With 0, 1 or prime - 1 the shared value could only be 0, 1 or
  // prime - 1, whatever the private exponent. For a toy prime of 23, top is 22 and 2 to 21 pass.
  if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), top.get()) >= 0) {
    return fail("the credential store answered with an unusable session key");
  }
  if (BN_mod_exp(shared.get(), peer.get(), state_->secret.get(), state_->prime.get(),
                 context.get()) != 1) {
    return fail("the session keys could not be agreed");
  }
  Wiped input{std::vector<unsigned char>(static_cast<std::size_t>(BN_num_bytes(shared.get())))};
  BN_bn2bin(shared.get(), input.bytes.data());

  // The key is derived straight into the State, whose destructor wipes it, so a failure below
  // leaves no copy behind.
  auto cipher_state = std::make_unique<TransferCipher::State>();
  std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> kdf(EVP_KDF_CTX_new(state_->kdf.get()));
  char digest[] = "SHA256";
  // HKDF with SHA-256 over the shared number's bytes, with neither salt nor info set. The 0 lets
  // OpenSSL measure the digest name itself, and the name is a local array because the parameter
  // takes a non-const pointer.
  const OSSL_PARAM parameters[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, input.bytes.data(), input.bytes.size()),
      OSSL_PARAM_construct_end()};
  // The extra cipher reference is taken last in the chain, so an earlier failure has none to give
  // back. The reset() below then hands it to the new State.
  if (!kdf || EVP_KDF_derive(kdf.get(), cipher_state->key.data(), kKeyBytes, parameters) != 1 ||
      EVP_CIPHER_up_ref(state_->cipher.get()) != 1) {
    return fail("the session keys could not be agreed");
  }
  cipher_state->cipher.reset(state_->cipher.get());
  return TransferCipher(std::move(cipher_state));
}

}  // namespace qm::platform
