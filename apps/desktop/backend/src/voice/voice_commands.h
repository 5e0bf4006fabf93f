#pragma once

#include "base/command_table.h"

namespace qm {

// The speech model, microphone and transcription commands.
void add_voice_commands(CommandTable& table);

}  // namespace qm
