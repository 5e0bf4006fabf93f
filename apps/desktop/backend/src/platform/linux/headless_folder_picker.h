#pragma once

#include "platform/folder_picker.h"

namespace qm::platform {

// The picker of a program without a window: every request fails.
class HeadlessFolderPicker : public FolderPicker {
 public:
  Result<std::optional<std::filesystem::path>> pick_folder(const FolderPickerRequest&) override {
    return fail("show the folder picker: there is no window to show it in");
  }
};

}  // namespace qm::platform
