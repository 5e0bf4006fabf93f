/*
 * Deletes the installed speech model when no download or recording is under way, letting go of the
 * copy in memory before the file.
 */
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "voice/model_download.h"
#include "voice/voice_state.h"

namespace qm::voice {

Result<VoiceModelState> remove_speech_model() {
  if (DOWNLOAD_IN_PROGRESS.load()) return fail(kVoiceBusy);
  {
    std::lock_guard lock(ACTIVE_RECORDING.mutex);
    if (ACTIVE_RECORDING.value) return fail(kVoiceBusy);
  }
  {
    // Waits while a model load or a transcription holds the model.
    std::lock_guard lock(LOADED_SPEECH_MODEL.mutex);
    LOADED_SPEECH_MODEL.value.reset();
  }
  auto path = speech_model_path();
  if (!path) return fail(path.error());
  // A file that is already gone counts as removed, so a repeated call still reports the status.
  if (::unlink(path->c_str()) != 0 && errno != ENOENT)
    return fail("remove " + path->string() + ": " + std::strerror(errno));
  return speech_model_status();
}

}  // namespace qm::voice
