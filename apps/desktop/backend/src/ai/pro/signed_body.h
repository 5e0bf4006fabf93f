#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ai/pro/device_key.h"

namespace qm::pro {

// The four lines a device signs: "kvr-desktop-v1", the purpose, the id and the Unix time.
std::string signed_text(std::string_view purpose, std::string_view credential_id,
                        std::uint64_t unix_seconds);

// {credentialId, signature, timestamp} for the given time, the timestamp a decimal text.
nlohmann::json signed_device_body_at(const DeviceKey& key, std::string_view credential_id,
                                     std::string_view purpose, std::uint64_t unix_seconds);

// The same at the system clock's current second (0 before 1970).
nlohmann::json signed_device_body(const DeviceKey& key, std::string_view credential_id,
                                  std::string_view purpose);

}  // namespace qm::pro
