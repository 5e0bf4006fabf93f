#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace qm {

inline constexpr std::string_view kExportFormatsText = "Exports are saved as .csv or .json files.";

// Writes an export file through a temporary sibling renamed over the destination.
Status write_export_file(const std::filesystem::path& destination, std::string_view content);

}  // namespace qm
