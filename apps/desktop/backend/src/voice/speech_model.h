#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/processor_features.h"
#include "util/result.h"

struct whisper_context;

namespace qm::voice {

// One whisper.cpp context; freed with the last handle.
class SpeechModel {
 public:
  explicit SpeechModel(whisper_context* context) : context_(context) {}
  SpeechModel(const SpeechModel&) = delete;
  SpeechModel& operator=(const SpeechModel&) = delete;
  ~SpeechModel();
  whisper_context* context() const { return context_; }

 private:
  whisper_context* context_;
};

using SpeechModelSlot = std::optional<std::shared_ptr<SpeechModel>>;

// Fills the slot (its lock held by the caller) when it is empty: processor check, our own
// check of the file, then the library's load with GPU, flash attention and DTW off.
Status load_speech_model(SpeechModelSlot& slot, const std::filesystem::path& model_path,
                         const platform::ProcessorFeatures* processor);

// The preload started with a recording: loads under the model lock; an error is met again,
// and reported, by the transcription.
void preload_speech_model_thread(std::filesystem::path model_path,
                                 std::shared_ptr<platform::ProcessorFeatures> processor);

// Sends whisper.cpp's log to ours; call only after the processor check.
void route_whisper_log();

// The last error line whisper.cpp logged on this thread (cleared when read).
std::string take_whisper_error(std::string_view fallback);

}  // namespace qm::voice
