#pragma once

#include "ai/local_runtime/lms_tool.h"
#include "base/command_table.h"

namespace qm {

// ai_local_stage and ai_stop_local_runtime_if_owned.
void add_ai_local_commands(CommandTable& table);

namespace ai {
// LM Studio's tool through the program's child-process service (none: every run fails).
LmsTool lms_tool_of(AppContext& app);
}  // namespace ai

}  // namespace qm
