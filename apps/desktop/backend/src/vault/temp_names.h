#pragma once

#include <cstdint>
#include <filesystem>

namespace qm {

// The next value of the process-wide counter of temporary names (starts at 0).
std::uint64_t next_temp_counter();

// "{file name}.{pid}-{counter}.tmp" beside the target; every call draws a new counter.
std::filesystem::path temp_sibling(const std::filesystem::path& target);

}  // namespace qm
