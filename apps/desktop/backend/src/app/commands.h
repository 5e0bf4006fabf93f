#pragma once

#include "app/command_table.h"

namespace qm {

// Each module registers its own commands.
void add_log_commands(CommandTable& table);
void add_privacy_commands(CommandTable& table);
void add_vault_root_commands(CommandTable& table);
void add_vault_read_commands(CommandTable& table);
void add_vault_write_commands(CommandTable& table);
void add_quick_add_commands(CommandTable& table);
void add_startup_commands(CommandTable& table);
void add_notification_commands(CommandTable& table);
void add_window_commands(CommandTable& table);
void add_vault_trash_commands(CommandTable& table);
void add_vault_backup_commands(CommandTable& table);
void add_vault_watch_commands(CommandTable& table);

}  // namespace qm
