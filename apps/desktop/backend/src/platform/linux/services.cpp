#include "platform/services.h"
#include "platform/linux/gio_opener.h"
#include "platform/linux/headless_folder_picker.h"

namespace qm::platform {

Services make_linux_services() {
  Services services;
  services.opener = std::make_shared<GioOpener>();
  // The GUI program puts its window's picker in place of this one.
  services.folder_picker = std::make_shared<HeadlessFolderPicker>();
  return services;
}

}  // namespace qm::platform
