#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// Names compare exactly on Linux: the key is the path's text without trailing "/".
std::string root_key(std::string_view path);

// The key of the path resolved through the file system (links resolved), or of the path
// itself when it cannot be resolved.
std::string canonical_root_key(const std::filesystem::path& path);

// Written plainly: no double quote, no U+0000, and no "." or ".." part between "/" or "\".
bool is_plain_root_text(std::string_view path);

}  // namespace qm
