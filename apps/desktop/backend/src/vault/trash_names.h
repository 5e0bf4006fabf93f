#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// The name of a file without its last extension; "task" when that is not valid UTF-8.
std::string trash_stem(const std::filesystem::path& file);

// "{stem}--deleted-{seconds}{suffix}.md"; attempt 1 has no suffix, then "-2", "-3", ...
std::string trash_file_name(std::string_view stem, std::int64_t seconds, std::uint64_t attempt);

// Whole seconds since 1970 (0 before it).
std::int64_t trash_seconds_now();

}  // namespace qm
