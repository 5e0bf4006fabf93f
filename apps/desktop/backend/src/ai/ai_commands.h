#pragma once

#include "base/command_table.h"

namespace qm {

// The AI sorting commands, added to the program's table at start-up.
void add_ai_commands(CommandTable& table);

}  // namespace qm
