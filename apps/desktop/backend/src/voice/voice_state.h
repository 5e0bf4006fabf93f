#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "voice/guarded.h"
#include "voice/recording.h"

namespace qm::voice {

// A loaded speech model; defined by the transcription.
class SpeechModel;

// Process-wide voice state; nothing else holds it.
inline std::atomic<bool> DOWNLOAD_IN_PROGRESS{false};
inline std::atomic<std::uint64_t> DOWNLOAD_RECEIVED{0};
inline Guarded<std::optional<std::shared_ptr<SpeechModel>>> LOADED_SPEECH_MODEL;
inline Guarded<std::optional<ActiveRecording>> ACTIVE_RECORDING;

// The text of every voice operation refused while another one runs.
inline constexpr const char* kVoiceBusy = "Voice input is busy; try again when it has finished.";

}  // namespace qm::voice
