#pragma once

#include "base/command_table.h"

namespace qm {

// The hosted account's commands: status, sign-out, the sign-in commands and password reset.
void add_ai_pro_commands(CommandTable& table);

}  // namespace qm
