#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"

namespace qm::platform {

struct FolderPickerRequest {
  std::string title;
  std::optional<std::filesystem::path> start_folder;
};

// The desktop's folder picker, shown over the main window when there is one.
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // Called from a worker thread; blocks until the picker closes. Nothing: cancelled.
  // The error is the whole failure text.
  virtual Result<std::optional<std::filesystem::path>> pick_folder(
      const FolderPickerRequest& request) = 0;
};

}  // namespace qm::platform
