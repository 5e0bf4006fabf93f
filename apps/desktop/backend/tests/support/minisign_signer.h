#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qm::test {

std::string encode_base64(std::string_view bytes);

// An Ed25519 key made with OpenSSL for one test, writing minisign files as the release
// side publishes them (each file base64-encoded whole).
class MinisignSigner {
 public:
  MinisignSigner();
  ~MinisignSigner();
  MinisignSigner(const MinisignSigner&) = delete;
  MinisignSigner& operator=(const MinisignSigner&) = delete;

  // The two-line public-key file, base64: the build's `pubkey` setting.
  std::string public_key_setting() const;

  struct Options {
    bool prehashed = true;
    std::optional<std::array<std::uint8_t, 8>> key_id;  // another key id in the file
    std::optional<std::string> shown_comment;           // trusted comment written, not signed
  };
  // The four-line signature file of `file` with this trusted comment, base64.
  std::string sign(std::string_view file, const std::string& trusted_comment,
                   const Options& options) const;
  std::string sign(std::string_view file, const std::string& trusted_comment) const {
    return sign(file, trusted_comment, Options{});
  }

  const std::array<std::uint8_t, 8>& key_id() const { return key_id_; }

 private:
  std::string raw_sign(std::string_view message) const;
  struct Key;
  std::unique_ptr<Key> key_;
  std::array<std::uint8_t, 8> key_id_{};
};

}  // namespace qm::test
