#pragma once

#include <filesystem>

#include "platform/opener.h"
#include "util/result.h"

namespace qm {

// Shows a folder in the file manager; "open {path}: {cause}" when it cannot start.
Status open_folder_in_file_manager(platform::Opener& opener, const std::filesystem::path& folder);

}  // namespace qm
