/*
 * Computes each byte of the model body from its offset alone, so a server can produce a piece at
 * any position and a test can hash the whole body without storing it.
 */
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <string>

namespace qm::test {

// A deterministic model body of any size, made piece by piece.
inline char model_body_byte(std::uint64_t at) {
  // The second term changes once per MiB, so the pattern differs between them. At offset 1,
  // 2654435761 >> 13 is 324027, whose low byte is 0xBB.
  return static_cast<char>(((at * 2654435761ull) >> 13) ^ (at >> 20));
}

inline void fill_model_body(std::uint64_t offset, char* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = model_body_byte(offset + i);
}

// SHA-256 of the first `size` bytes of that body, hexadecimal.
inline std::string model_body_sha256(std::uint64_t size) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
  std::string piece(1 << 20, '\0');
  for (std::uint64_t at = 0; at < size; at += piece.size()) {
    // The last piece is cut to what remains: 2500000 bytes are hashed as 1048576, 1048576 and
    // 402848. A size of 0 gives the hash of empty input.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at));
    fill_model_body(at, piece.data(), count);
    EVP_DigestUpdate(context, piece.data(), count);
  }
  unsigned char digest[32];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest, &length);
  EVP_MD_CTX_free(context);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace qm::test
