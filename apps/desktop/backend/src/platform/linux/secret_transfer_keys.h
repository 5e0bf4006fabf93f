#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace qm::platform {

// A secret as it crosses the bus: AES-128-CBC (PKCS#7 padding) under the session key.
struct SealedSecret {
  std::vector<unsigned char> iv;
  std::vector<unsigned char> value;
};

// The session key both ends agreed on; wiped when dropped.
class TransferCipher {
 public:
  ~TransferCipher();
  TransferCipher(TransferCipher&&) noexcept;
  TransferCipher& operator=(TransferCipher&&) noexcept;

  Result<SealedSecret> seal(std::string_view secret) const;
  Result<std::string> open(const SealedSecret& sealed) const;

 private:
  friend class TransferKeys;
  struct State;
  explicit TransferCipher(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// One side of the Secret Service's "dh-ietf1024-sha256-aes128-cbc-pkcs7" key agreement:
// Diffie-Hellman over the 1024-bit IETF MODP group, the shared value (big-endian, no leading
// zero bytes) through HKDF-SHA256 with no salt and no info, 16 bytes of AES key.
class TransferKeys {
 public:
  static constexpr const char* kAlgorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

  static Result<TransferKeys> generate();
  ~TransferKeys();
  TransferKeys(TransferKeys&&) noexcept;
  TransferKeys& operator=(TransferKeys&&) noexcept;

  const std::vector<unsigned char>& public_key() const { return public_key_; }
  // Refuses a peer value outside 2 .. p-2.
  Result<TransferCipher> agree(std::span<const unsigned char> peer_public) const;

 private:
  struct State;
  explicit TransferKeys(std::unique_ptr<State> state, std::vector<unsigned char> public_key);
  std::unique_ptr<State> state_;
  std::vector<unsigned char> public_key_;
};

}  // namespace qm::platform
