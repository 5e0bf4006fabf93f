#include "updater/signed_file.h"

#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace qm::updater {

namespace {

constexpr std::size_t kReadPiece = 1 << 20;

std::string read_failure(int error) {
  return "check the update signature: read the downloaded file: " +
         std::string(std::strerror(error));
}

Result<std::array<std::uint8_t, 64>> blake2b512_of(int fd) {
  struct Free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_blake2b512(), nullptr) != 1) {
    return fail("check the update signature: BLAKE2b-512 is not available");
  }
  std::vector<char> piece(kReadPiece);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, piece.data(), piece.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(read_failure(errno));
    if (got == 0) break;
    EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(got));
    offset += got;
  }
  std::array<std::uint8_t, 64> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return digest;
}

}  // namespace

Status verify_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd) {
  if (signature.prehashed) {
    auto digest = blake2b512_of(fd);
    if (!digest) return fail(digest.error());
    return verify_signed_message(
        key, signature,
        std::string_view(reinterpret_cast<const char*>(digest->data()), digest->size()));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(read_failure(errno));
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return verify_signed_message(key, signature, {});
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return fail(read_failure(errno));
  auto result = verify_signed_message(key, signature,
                                      std::string_view(static_cast<const char*>(mapped), size));
  ::munmap(mapped, size);
  return result;
}

}  // namespace qm::updater
