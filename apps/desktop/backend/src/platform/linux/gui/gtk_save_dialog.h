#pragma once

#include <functional>

#include "platform/save_dialog.h"

typedef struct _GtkWindow GtkWindow;

namespace qm::platform::gui {

// The native save dialog (GtkFileChooserNative), shown on the UI thread over the main
// window; the calling worker thread waits for the user's answer.
class GtkSaveDialog final : public SaveDialog {
 public:
  // `parent` is asked on the UI thread for the main window (null when there is none).
  explicit GtkSaveDialog(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  Result<std::optional<std::filesystem::path>> choose_save_path(
      const SaveDialogRequest& request) override;

 private:
  std::function<GtkWindow*()> parent_;
};

}  // namespace qm::platform::gui
