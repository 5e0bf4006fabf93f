/*
 * Sets GLib's program name to the identifier and its application name to the product name,
 * skipping a value already in place, since GLib warns when the application name is set twice.
 */
#include "platform/program_identity.h"

#include <glib.h>

#include <string>

namespace qm::platform {

void set_program_identity(std::string_view identifier, std::string_view product_name) {
  const std::string id(identifier);
  const char* current = g_get_prgname();
  if (current == nullptr || id != current) g_set_prgname(id.c_str());
  const std::string name(product_name);
  const char* current_name = g_get_application_name();
  if (current_name == nullptr || name != current_name) g_set_application_name(name.c_str());
}

}  // namespace qm::platform
