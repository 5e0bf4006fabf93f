/*
 * Builds the JSON body a device sends with a signature made by its key. The purpose, credential id
 * and time are joined into one text, that text is signed, and the id and time go out beside the
 * signature; the purpose is signed but is not a member of the body. One time value feeds both text
 * and body, so they cannot differ.
 */
#include "ai/pro/signed_body.h"

#include <chrono>

namespace qm::pro {

namespace {

std::uint64_t unix_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock before 1970 gives a negative count, which the cast alone would turn into a huge
  // number.
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::string signed_text(std::string_view purpose, std::string_view credential_id,
                        std::uint64_t unix_seconds) {
  std::string text = "kvr-desktop-v1\n";
  text += purpose;
  text += '\n';
  text += credential_id;
  text += '\n';
  text += std::to_string(unix_seconds);
  return text;
}

nlohmann::json signed_device_body_at(const DeviceKey& key, std::string_view credential_id,
                                     std::string_view purpose, std::uint64_t unix_seconds) {
  const auto text = signed_text(purpose, credential_id, unix_seconds);
  return {{"credentialId", credential_id},
          {"timestamp", std::to_string(unix_seconds)},
          {"signature", sign_with_device_key(key, text)}};
}

nlohmann::json signed_device_body(const DeviceKey& key, std::string_view credential_id,
                                  std::string_view purpose) {
  return signed_device_body_at(key, credential_id, purpose, unix_now());
}

}  // namespace qm::pro
