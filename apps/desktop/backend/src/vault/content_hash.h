#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "util/content_hasher.h"
#include "util/result.h"

namespace qm {

// SHA-256 of the exact bytes as 64 lower-case hexadecimal digits.
std::string content_hash(std::string_view bytes);

// The hash of a regular file, read in pieces (a link or anything but a regular file is
// refused). The error is the cause text only.
Result<std::string> content_hash_of_file(const std::filesystem::path& path);

// An expected hash from the page equals a computed one when, with white space trimmed
// from both ends, both have the same characters ignoring ASCII letter case.
bool same_content_hash(std::string_view expected, std::string_view actual);

// The expected hash with surrounding white space removed.
std::string_view trim_hash(std::string_view hash);

}  // namespace qm
