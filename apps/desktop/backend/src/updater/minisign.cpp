/*
 * Reads minisign keys and signatures and checks them with OpenSSL's Ed25519. The parsers check
 * sizes and prefixes before filling the fixed arrays that the verify functions rely on.
 * verify_trusted_comment needs no file, so it can run before a download; verify_bytes and
 * verify_signed_message check the file's signature and then the comment's. signed_version only
 * reads text, so its answer counts only once the comment has been verified.
 */
#include "updater/minisign.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "util/base64.h"

namespace qm::updater {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// "Ed" signs the file's own bytes, "ED" their BLAKE2b-512 digest. Public keys carry "Ed" in both
// cases.
constexpr std::string_view kLegacyAlgorithm = "Ed";
constexpr std::string_view kPrehashedAlgorithm = "ED";

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The lines of a minisign file; a final line break and CR before LF are allowed.
std::vector<std::string_view> file_lines(std::string_view text) {
  // The views point into text, which must outlive them. "a\r\nb\n" gives two lines, because the
  // loop ends once nothing follows the last break; a blank line in between still counts as a line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Reads N bytes whatever the view's length, so callers check sizes first.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  std::memcpy(out.data(), bytes.data(), N);
}

// signature must point to 64 bytes.
bool ed25519_verify(const std::array<std::uint8_t, 32>& key, const std::uint8_t* signature,
                    std::string_view message) {
  std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  if (!pkey || !context) return false;
  // Ed25519 takes no separate digest, so the digest type stays null and the message goes through
  // the one-shot call below.
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  // Failure may be 0 or negative, so only 1 counts as a match.
  return EVP_DigestVerify(context.get(), signature, 64,
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

}  // namespace

Result<MinisignPublicKey> parse_public_key(std::string_view setting) {
  // There are two layers of base64: the setting wraps the whole key file, and the file's second
  // line is encoded again.
  const auto text = decode_base64(setting);
  if (!text) return fail("read the update public key: it is not valid base64");
  const auto lines = file_lines(*text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) {
    return fail("read the update public key: it is not a minisign public key");
  }
  const auto box = decode_base64(lines[1]);
  if (!box) return fail("read the update public key: its key line is not valid base64");
  // 2 bytes of algorithm, 8 of key id and 32 of key make 42; the offsets below depend on it.
  if (box->size() != 42) return fail("read the update public key: its key line has the wrong size");
  if (box->substr(0, 2) != kLegacyAlgorithm) {
    return fail("read the update public key: unsupported key algorithm");
  }
  MinisignPublicKey key;
  copy_into(key.key_id, box->substr(2, 8));
  copy_into(key.key, box->substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_signature(std::string_view feed_text) {
  const auto text = decode_base64(feed_text);
  if (!text) return fail("read the update signature: it is not valid base64");
  const auto lines = file_lines(*text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix)) {
    return fail("read the update signature: it is not a minisign signature");
  }
  const auto box = decode_base64(lines[1]);
  const auto global = decode_base64(lines[3]);
  if (!box || !global)
    return fail("read the update signature: a signature line is not valid base64");
  // The first box holds 2 + 8 + 64 = 74 bytes; the global signature is a bare 64 with no header.
  if (box->size() != 74 || global->size() != 64) {
    return fail("read the update signature: a signature line has the wrong size");
  }
  MinisignSignature signature;
  const auto algorithm = box->substr(0, 2);
  if (algorithm == kPrehashedAlgorithm) {
    signature.prehashed = true;
  } else if (algorithm != kLegacyAlgorithm) {
    return fail("read the update signature: unsupported signature algorithm");
  }
  copy_into(signature.key_id, box->substr(2, 8));
  copy_into(signature.signature, box->substr(10, 64));
  // Copied because the lines point into the local text. The prefix is dropped since the global
  // signature does not cover it.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  copy_into(signature.global_signature, *global);
  return signature;
}

namespace {

Status check_key_id(const MinisignPublicKey& key, const MinisignSignature& signature) {
  // Neither signature covers the id, so a match proves nothing by itself; this check separates a
  // wrong key from altered data in the error shown.
  if (signature.key_id != key.key_id) {
    return fail("check the update signature: it was made with a different key");
  }
  return ok();
}

Status check_comment_signature(const MinisignPublicKey& key, const MinisignSignature& signature) {
  // The signed message is the 64 signature bytes directly followed by the comment, which ties the
  // comment to this one signature and stops it being moved to another.
  std::string global_message(reinterpret_cast<const char*>(signature.signature.data()),
                             signature.signature.size());
  global_message += signature.trusted_comment;
  if (!ed25519_verify(key.key, signature.global_signature.data(), global_message)) {
    return fail("check the update signature: the trusted comment does not match its signature");
  }
  return ok();
}

}  // namespace

Status verify_trusted_comment(const MinisignPublicKey& key, const MinisignSignature& signature) {
  if (auto same_key = check_key_id(key, signature); !same_key) return same_key;
  return check_comment_signature(key, signature);
}

// For a prehashed signature the caller passes the digest, not the file; verify_bytes makes that
// choice for data held in memory.
Status verify_signed_message(const MinisignPublicKey& key, const MinisignSignature& signature,
                             std::string_view signed_message) {
  if (auto same_key = check_key_id(key, signature); !same_key) return same_key;
  if (!ed25519_verify(key.key, signature.signature.data(), signed_message)) {
    return fail("check the update signature: the file does not match its signature");
  }
  return check_comment_signature(key, signature);
}

std::array<std::uint8_t, 64> blake2b512(std::string_view bytes) {
  std::array<std::uint8_t, 64> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_blake2b512(), nullptr);
  return digest;
}

Status verify_bytes(const MinisignPublicKey& key, const MinisignSignature& signature,
                    std::string_view file) {
  if (!signature.prehashed) return verify_signed_message(key, signature, file);
  const auto digest = blake2b512(file);
  return verify_signed_message(
      key, signature,
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

// Returns the first tab-separated field that starts with "version:", or an empty string when there
// is none. "file:qm\tversion:1.2.3" gives "1.2.3", while "file:version:9" does not match, because
// the name must open the field.
std::string signed_version(std::string_view trusted_comment) {
  constexpr std::string_view kField = "version:";
  while (true) {
    const auto end = trusted_comment.find('\t');
    const auto field = trusted_comment.substr(0, end);
    if (field.starts_with(kField)) return std::string(field.substr(kField.size()));
    if (end == std::string_view::npos) return {};
    trusted_comment.remove_prefix(end + 1);
  }
}

}  // namespace qm::updater
