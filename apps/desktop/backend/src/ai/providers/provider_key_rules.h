#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

// Real keys are a few hundred characters at most; anything far longer is not a key.
inline constexpr std::size_t kMaxProviderKeyChars = 4096;

// The key rules of the provider with this exact id, checked in a fixed order on the trimmed
// key: a provider that takes keys, not empty, long enough and not too long (scalar values),
// a known prefix.
Status check_provider_key(std::string_view id, std::string_view key);

// What the page may see of a stored key: its first 4 and last 4 characters around "..."
// when it has more than 8, else "saved".
std::string mask_provider_key(std::string_view key);

}  // namespace qm::ai
