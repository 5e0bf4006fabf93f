#pragma once

#include "platform/save_dialog.h"

namespace qm::platform {

// The save dialog of a program without a window: every request fails.
class HeadlessSaveDialog : public SaveDialog {
 public:
  Result<std::optional<std::filesystem::path>> choose_save_path(const SaveDialogRequest&) override {
    return fail("show the save dialog: there is no window to show it in");
  }
};

}  // namespace qm::platform
