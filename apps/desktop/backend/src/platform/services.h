#pragma once

#include <memory>

#include "platform/folder_picker.h"
#include "platform/opener.h"

namespace qm::platform {

// Every platform service the back end uses; Linux implementations in linux/,
// doubles in fake/.
struct Services {
  std::shared_ptr<Opener> opener;
  std::shared_ptr<FolderPicker> folder_picker;
};

// Services that work without a window (used by the headless harness and the program).
Services make_linux_services();

}  // namespace qm::platform
