#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"

namespace qm {

constexpr std::size_t kMatrixListLimit = 256 * 1024;
inline constexpr const char* kMatrixListPath = ".quillmark/matrices.json";

// The raw text of .quillmark/matrices.json, or nothing when there is no such entry.
Result<std::optional<std::string>> read_matrices_file(const std::filesystem::path& root);

}  // namespace qm
