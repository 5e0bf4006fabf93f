#pragma once

#include "base/command_table.h"

namespace qm {

// The hosted account's commands: `ai_pro_account_status` and `ai_pro_sign_out`.
void add_ai_pro_commands(CommandTable& table);

}  // namespace qm
