#pragma once

#include <string_view>

namespace qm::pro {

// An address the hosted client may use: an absolute https URL (http only for "localhost",
// "127.0.0.1" or "[::1]"), a host not under ".invalid", no user name or password.
bool is_service_url(std::string_view text);

}  // namespace qm::pro
