#pragma once

#include "base/command_table.h"

namespace qm {

// The speech model and microphone commands; the transcription adds voice_record_stop.
void add_voice_commands(CommandTable& table);

}  // namespace qm
