#include "app/commands.h"

namespace qm {

CommandTable build_command_table() {
  CommandTable table;
  add_log_commands(table);
  add_privacy_commands(table);
  return table;
}

}  // namespace qm
