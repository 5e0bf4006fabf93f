#include "vault/content_hash.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "util/unicode_text.h"
#include "vault/safe_file.h"

namespace qm {

namespace {

const EVP_MD* sha256() {
  static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return digest;
}

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xF];
  }
  return text;
}

std::string content_hash(std::string_view bytes) {
  ContentHasher hasher;
  hasher.update(bytes);
  return hasher.finish();
}

Result<std::string> content_hash_of_file(const std::filesystem::path& path) {
  auto fd = open_regular_for_read(path);
  if (!fd) return fail(fd.error());
  ContentHasher hasher;
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t count = ::read(fd->get(), buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text(errno));
    }
    if (count == 0) break;
    hasher.update(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  }
  return hasher.finish();
}

std::string_view trim_hash(std::string_view hash) {
  return unicode::trim(hash);
}

bool same_content_hash(std::string_view expected, std::string_view actual) {
  expected = trim_hash(expected);
  actual = trim_hash(actual);
  if (expected.size() != actual.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (lower_ascii(expected[i]) != lower_ascii(actual[i])) return false;
  }
  return true;
}

}  // namespace qm
