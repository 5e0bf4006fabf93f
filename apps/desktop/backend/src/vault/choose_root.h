#pragma once

#include <optional>
#include <string>

#include "platform/folder_picker.h"
#include "util/result.h"

namespace qm {

// Shows the folder picker (the grant lock is not held while it is open) and grants the
// picked folder. Nothing when the picker was cancelled.
Result<std::optional<std::string>> choose_vault_root(platform::FolderPicker& picker,
                                                     std::string title,
                                                     const std::optional<std::string>& start_at);

}  // namespace qm
