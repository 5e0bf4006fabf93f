/*
 * Makes, stores and uses the P-256 key that identifies this computer, with OpenSSL doing the
 * arithmetic and the encodings. A key comes either from random bytes through key_from_scalar or
 * from PEM text through decode_device_key, and is then written as PEM or used to sign. Encoding
 * and decoding report failures as results, while a failure in making a key, drawing random bytes
 * or signing ends the process. Small deleter structs let unique_ptr own the OpenSSL objects, so
 * early returns free what they hold.
 */
#include "ai/pro/device_key.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace qm::pro {

namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
// The clearing variant wipes the number before freeing it, because the scalar held this way is the
// private key.
struct BnFree {
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct GroupFree {
  void operator()(EC_GROUP* group) const { EC_GROUP_free(group); }
};
struct PointFree {
  void operator()(EC_POINT* point) const { EC_POINT_free(point); }
};
struct ParamBuildFree {
  void operator()(OSSL_PARAM_BLD* build) const { OSSL_PARAM_BLD_free(build); }
};
struct ParamsFree {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct SigFree {
  void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};
struct Pkcs8Free {
  void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); }
};
struct OpensslFree {
  void operator()(unsigned char* bytes) const { OPENSSL_free(bytes); }
};

using Bio = std::unique_ptr<BIO, BioFree>;
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Used both to build a key and to check a decoded one. key_from_scalar passes data() with length
// 0, which makes OpenSSL measure the text itself, so this must stay a null-terminated literal.
constexpr std::string_view kCurve = "prime256v1";

// The last OpenSSL error as a short description; the queue is emptied.
std::string openssl_error(std::string_view fallback) {
  const unsigned long code = ERR_get_error();
  // Emptying the queue keeps a leftover entry from being reported for a later, unrelated failure.
  ERR_clear_error();
  if (code == 0) return std::string(fallback);
  // OpenSSL returns null for a code without a registered reason text, so the fallback covers that
  // case as well as an empty queue.
  const char* reason = ERR_reason_error_string(code);
  return reason != nullptr ? std::string(reason) : std::string(fallback);
}

// The system's secure random source; a source that fails leaves no safe way on.
void random_bytes(unsigned char* out, int size) {
  if (RAND_bytes(out, size) != 1) std::abort();
}

// BIO_get_mem_data only lends a pointer into the BIO's own buffer, so the text is copied out
// before the caller's BIO is freed.
std::string bio_text(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// The key pair of a private scalar below the group order.
DeviceKey key_from_scalar(const EC_GROUP* group, const BIGNUM* scalar) {
  std::unique_ptr<EC_POINT, PointFree> point(EC_POINT_new(group));
  if (!point || EC_POINT_mul(group, point.get(), scalar, nullptr, nullptr, nullptr) != 1)
    return nullptr;
  // An uncompressed P-256 point is one tag byte and two 32-byte coordinates: 1 + 32 + 32 = 65. Any
  // other length from the conversion, including 0 for an error, counts as failure.
  std::array<unsigned char, 65> public_bytes{};
  if (EC_POINT_point2oct(group, point.get(), POINT_CONVERSION_UNCOMPRESSED, public_bytes.data(),
                         public_bytes.size(), nullptr) != public_bytes.size())
    return nullptr;
  // The builder keeps references to the scalar and the point bytes until OSSL_PARAM_BLD_to_param
  // copies them, so both must stay alive and unchanged until then.
  std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> build(OSSL_PARAM_BLD_new());
  if (!build ||
      OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, kCurve.data(), 0) !=
          1 ||
      OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar) != 1 ||
      OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, public_bytes.data(),
                                       public_bytes.size()) != 1)
    return nullptr;
  std::unique_ptr<OSSL_PARAM, ParamsFree> params(OSSL_PARAM_BLD_to_param(build.get()));
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(
      EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_KEYPAIR, params.get()) != 1)
    return nullptr;
  return DeviceKey(key);
}

// The type is tested first because the group name belongs to EC keys. A key whose group name can't
// be read into the buffer counts as not P-256.
bool is_p256(EVP_PKEY* key) {
  if (EVP_PKEY_is_a(key, "EC") != 1) return false;
  std::array<char, 64> group{};
  std::size_t length = 0;
  if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group.data(), group.size(),
                                     &length) != 1)
    return false;
  return std::string_view(group.data(), length) == kCurve;
}

}  // namespace

// Aborts instead of returning null, so a caller can use the key without testing it.
DeviceKey new_device_key() {
  std::unique_ptr<EC_GROUP, GroupFree> group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  if (!group) std::abort();
  const BIGNUM* order = EC_GROUP_get0_order(group.get());
  std::array<unsigned char, 32> bytes{};
  for (;;) {
    random_bytes(bytes.data(), static_cast<int>(bytes.size()));
    Bn scalar(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    // The BIGNUM now holds the scalar and is wiped by its deleter, so the raw bytes are cleared
    // here, before a redraw or a return can leave them behind.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!scalar) std::abort();
    // A private scalar must lie between 1 and order - 1. Drawing again, unlike reducing modulo the
    // order, keeps the valid scalars equally likely; the order is just below 2^256, so a redraw is
    // very rare.
    if (BN_is_zero(scalar.get()) || BN_cmp(scalar.get(), order) >= 0) continue;
    auto key = key_from_scalar(group.get(), scalar.get());
    if (!key) std::abort();
    return key;
  }
}

// The null cipher and password arguments leave the PEM unencrypted, so the returned text is itself
// a secret. A null key gives an error result.
Result<std::string> encode_device_key(const DeviceKey& key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || !key ||
      PEM_write_bio_PKCS8PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
          1)
    return fail("encode Pro device key: " + openssl_error("the key could not be written"));
  return bio_text(bio.get());
}

Result<std::string> encode_device_public_key(const DeviceKey& key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || !key || PEM_write_bio_PUBKEY(bio.get(), key.get()) != 1)
    return fail("encode Pro device public key: " +
                openssl_error("the public key could not be written"));
  return bio_text(bio.get());
}

// The label decides before any key parsing: "EC PRIVATE KEY" and "ENCRYPTED PRIVATE KEY" blocks
// are both refused. The curve is checked last, once there is a key to ask.
Result<DeviceKey> decode_device_key(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return fail("out of memory");
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* data = nullptr;
  long length = 0;
  if (PEM_read_bio(bio.get(), &name, &header, &data, &length) != 1) {
    ERR_clear_error();
    return fail("no PEM block");
  }
  const std::string label = name;
  OPENSSL_free(name);
  OPENSSL_free(header);
  std::unique_ptr<unsigned char, OpensslFree> der(data);
  if (label != "PRIVATE KEY") return fail("not a PKCS#8 private key");
  // The d2i call advances the pointer it is given, so it gets a copy and der keeps the start of
  // the block for the wipe and the free.
  const unsigned char* cursor = der.get();
  std::unique_ptr<PKCS8_PRIV_KEY_INFO, Pkcs8Free> info(
      d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, length));
  // These bytes contain the private key, so they are wiped whether or not the parse succeeded.
  OPENSSL_cleanse(der.get(), static_cast<std::size_t>(length));
  if (!info) return fail("malformed PKCS#8: " + openssl_error("unreadable"));
  DeviceKey key(EVP_PKCS82PKEY(info.get()));
  if (!key) return fail("malformed PKCS#8 key: " + openssl_error("unreadable"));
  if (!is_p256(key.get())) return fail("not a P-256 key");
  return key;
}

// Sixteen bytes are five groups of three, giving 20 characters, plus one byte over, giving 2: 22
// in all.
std::string new_credential_id() {
  std::array<unsigned char, 16> bytes{};
  random_bytes(bytes.data(), static_cast<int>(bytes.size()));
  return base64url(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string sign_with_device_key(const DeviceKey& key, std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  std::size_t der_size = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &der_size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    std::abort();
  // The first call, with a null output, reports the largest possible size. The second stores the
  // actual size in der_size, which may be smaller, and the parse below relies on that value.
  std::vector<unsigned char> der(der_size);
  if (EVP_DigestSign(ctx.get(), der.data(), &der_size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    std::abort();
  const unsigned char* cursor = der.data();
  std::unique_ptr<ECDSA_SIG, SigFree> sig(
      d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der_size)));
  if (!sig) std::abort();
  std::array<unsigned char, 64> raw{};
  // DER integers have no fixed width, so r or s can be shorter than 32 bytes. Padding on the left
  // keeps s at offset 32: a 31-byte r is written as one zero byte and then its 31 bytes.
  if (BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), raw.data(), 32) != 32 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), raw.data() + 32, 32) != 32)
    std::abort();
  return base64url(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::string base64url(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Rounds 4/3 of the size up: 16 bytes give 66 / 3 = 22 characters, 64 bytes give 258 / 3 = 86.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts stop a negative char from spreading its sign over the other bits. "Man" packs to
    // 0x4D616E, whose six-bit parts 19, 22, 5 and 46 give "TWFu".
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One byte over gives two characters and two bytes give three, the missing low bits being zero.
  // A lone "M" (77) splits into 19 and 16, which gives "TQ".
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

}  // namespace qm::pro
