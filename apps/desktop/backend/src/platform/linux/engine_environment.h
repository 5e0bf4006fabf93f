#pragma once

#include <gio/gio.h>

namespace qm::platform {

// Sets a variable of the web engine for the web processes this program starts, unless the
// user's environment already sets it. WebKit reads such a choice once, in each web process it
// starts, so this runs first in main(), before any thread exists.
void choose_engine_variable(const char* name, const char* value);

// A new launch context for programs started for the user (a browser, the file manager): the
// engine variables this program chose are taken out of their environment again; the user's own
// settings stay.
GAppLaunchContext* new_user_launch_context();

}  // namespace qm::platform
