#pragma once

#include <string_view>

namespace qm::platform {

// Names the process for the desktop (program name = the desktop file id, and the
// application name); stands in for an explicit application id. Cannot fail.
void set_program_identity(std::string_view identifier, std::string_view product_name);

}  // namespace qm::platform
