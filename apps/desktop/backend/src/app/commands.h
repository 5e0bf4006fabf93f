#pragma once

#include "base/command_table.h"
#include "platform/app_context.h"

namespace qm {

// The shell's own command groups; features declare theirs beside their code.
void add_log_commands(CommandTable& table);
void add_privacy_commands(CommandTable& table);
void add_quick_add_commands(CommandTable& table);
void add_startup_commands(CommandTable& table);
void add_notification_commands(CommandTable& table);
void add_window_commands(CommandTable& table);

// The program's whole table; each module adds its own commands.
CommandTable build_command_table();

}  // namespace qm
