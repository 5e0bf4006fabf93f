#pragma once

#include "util/result.h"
#include "voice/speech_model_store.h"

namespace qm {
struct AppContext;
}

namespace qm::voice {

// voice_model_download: fetches the pinned model unless it is installed, checking its
// size and digest while it streams to disk; sends "voice-model-progress" as it goes.
Result<VoiceModelState> download_speech_model(AppContext& app);

// voice_model_remove: unloads and deletes the model unless a download or a recording runs.
Result<VoiceModelState> remove_speech_model();

}  // namespace qm::voice
