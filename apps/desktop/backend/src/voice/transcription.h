#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/processor_features.h"
#include "util/result.h"
#include "voice/decode_params.h"
#include "voice/decode_threads.h"
#include "voice/recording.h"

namespace qm::voice {

// The length and sound checks before any work: under half a second, or silence.
Status check_recording(const CapturedAudio& audio);

class SpeechModel;

// Runs the library on 16 kHz samples with a decoding state of its own and `threads`
// decoding threads; the segments' texts.
Result<std::vector<std::string>> whisper_segments(SpeechModel& model,
                                                  const std::vector<float>& samples,
                                                  const std::string& language, int threads);

// Turns a recording into cleaned text with the model in LOADED_SPEECH_MODEL (loaded here
// when empty). Runs for seconds: call it off the command workers.
Result<std::string> transcribe_recording(const std::filesystem::path& model_path,
                                         CapturedAudio audio, const std::string& language,
                                         const platform::ProcessorFeatures* processor);

// transcribe_recording on a thread of its own, waited for; a failure of that thread is
// "transcribe: ...".
Result<std::string> transcribe_blocking_task(
    const std::filesystem::path& model_path, CapturedAudio audio, const std::string& language,
    std::shared_ptr<platform::ProcessorFeatures> processor);

}  // namespace qm::voice
