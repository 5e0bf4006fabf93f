/*
 * Hashes data in pieces through an OpenSSL digest context and gives the result as text. The
 * constructor starts the digest, updates feed it and finish ends it; the context is not started
 * again, so one object serves one hash.
 */
#include "util/content_hasher.h"

#include <openssl/evp.h>

#include <array>

#include "util/hex_text.h"

namespace qm {

namespace {

const EVP_MD* sha256() {
  // Fetched on first use and kept for the life of the process, sparing later hashers the lookup.
  static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return digest;
}

}  // namespace

void ContentHasher::Free::operator()(EVP_MD_CTX* context) const {
  EVP_MD_CTX_free(context);
}

ContentHasher::ContentHasher() : context_(EVP_MD_CTX_new()) {
  EVP_DigestInit_ex(context_.get(), sha256(), nullptr);
}

void ContentHasher::update(std::string_view bytes) {
  EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

std::string ContentHasher::finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
  return hex_text(digest.data(), length);
}

}  // namespace qm
