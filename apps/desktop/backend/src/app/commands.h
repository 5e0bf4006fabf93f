#pragma once

#include "app/command_table.h"

namespace qm {

// Each module registers its own commands.
void add_log_commands(CommandTable& table);
void add_privacy_commands(CommandTable& table);

}  // namespace qm
