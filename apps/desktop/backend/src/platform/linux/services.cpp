#include "platform/services.h"
#include "platform/linux/gio_opener.h"

namespace qm::platform {

Services make_linux_services() {
  Services services;
  services.opener = std::make_shared<GioOpener>();
  return services;
}

}  // namespace qm::platform
