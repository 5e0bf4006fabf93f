#pragma once

#include "base/command_table.h"

namespace qm {

// The task store's commands, each group added to the program's table at start-up.
void add_vault_root_commands(CommandTable& table);
void add_vault_read_commands(CommandTable& table);
void add_vault_write_commands(CommandTable& table);
void add_vault_trash_commands(CommandTable& table);
void add_vault_backup_commands(CommandTable& table);
void add_vault_watch_commands(CommandTable& table);

}  // namespace qm
