/*
 * Fills one command table by passing it through each module's add function in turn, then returns
 * it. A new group of commands becomes part of the program's table only when its add function is
 * called here.
 */
#include "app/commands.h"
#include "ai/ai_commands.h"
#include "ai/pro/pro_commands.h"
#include "updater/updater_commands.h"
#include "vault/vault_commands.h"
#include "voice/voice_commands.h"

namespace qm {

CommandTable build_command_table() {
  CommandTable table;
  add_log_commands(table);
  add_privacy_commands(table);
  add_vault_root_commands(table);
  add_vault_read_commands(table);
  add_vault_write_commands(table);
  add_quick_add_commands(table);
  add_startup_commands(table);
  add_notification_commands(table);
  add_window_commands(table);
  add_vault_trash_commands(table);
  add_vault_backup_commands(table);
  add_vault_watch_commands(table);
  add_voice_commands(table);
  add_ai_commands(table);
  add_updater_commands(table);
  add_ai_pro_commands(table);
  return table;
}

}  // namespace qm
