#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace qm::updater {

inline constexpr std::uint64_t kMaxFeedBytes = 1024 * 1024;

// The feed document from the first address that answers with one; nothing when the
// server says there is no update (204).
Result<std::optional<std::string>> fetch_feed(const std::vector<std::string>& endpoints);

// Writes the file at `url` into `fd` (from its start); more than `max_bytes` fails.
// Release hosts may redirect, to https addresses only.
Status download_into(const std::string& url, int fd, std::uint64_t max_bytes);

}  // namespace qm::updater
