#pragma once

#include "base/command_table.h"

namespace qm {

// `app_update_check` and `app_update_install`; both exist whether or not updates are set up.
void add_updater_commands(CommandTable& table);

}  // namespace qm
