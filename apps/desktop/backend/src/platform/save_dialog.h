#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"

namespace qm::platform {

struct SaveDialogRequest {
  std::string title;
  std::string filter_name;
  std::string extension;  // without the dot
  std::string default_name;
};

// The desktop's save-file dialog, shown over the main window when there is one.
class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Called from a worker thread; blocks until the dialog closes. Nothing: cancelled.
  // The error is the whole failure text.
  virtual Result<std::optional<std::filesystem::path>> choose_save_path(
      const SaveDialogRequest& request) = 0;
};

}  // namespace qm::platform
