#pragma once

#include <functional>

#include "platform/folder_picker.h"

typedef struct _GtkWindow GtkWindow;

namespace qm::platform::gui {

// GtkFileChooserNative in folder mode, shown on the UI thread while the calling worker waits.
// `owner` is asked on the UI thread for the main window (null when there is none).
class GtkFolderPicker final : public FolderPicker {
 public:
  explicit GtkFolderPicker(std::function<GtkWindow*()> owner) : owner_(std::move(owner)) {}

  Result<std::optional<std::filesystem::path>> pick_folder(
      const FolderPickerRequest& request) override;

 private:
  std::function<GtkWindow*()> owner_;
};

}  // namespace qm::platform::gui
