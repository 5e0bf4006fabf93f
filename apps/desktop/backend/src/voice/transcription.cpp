/*
 * Turns a captured recording into cleaned text. transcribe_blocking_task starts a thread and waits
 * for it; there transcribe_recording checks the audio, resamples it, takes the model lock, loads
 * the model if needed, and joins the texts whisper_segments returns. The lock stays held through
 * decoding, so transcriptions sharing the loaded model run one after another.
 */
#include "voice/transcription.h"

#include <pthread.h>
#include <whisper.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <thread>

#include "base/log.h"
#include "util/utf8_lossy.h"
#include "voice/clean_transcript.h"
#include "voice/resample.h"
#include "voice/speech_model.h"
#include "voice/voice_state.h"

namespace qm::voice {

namespace {

using Clock = std::chrono::steady_clock;

long long elapsed_ms(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// Owns one decoding state, so every return from whisper_segments frees it, the error returns
// included. Copying is deleted because two handles would free it twice.
struct StateHandle {
  whisper_state* state;
  explicit StateHandle(whisper_state* s) : state(s) {}
  StateHandle(const StateHandle&) = delete;
  StateHandle& operator=(const StateHandle&) = delete;
  ~StateHandle() {
    if (state != nullptr) whisper_free_state(state);
  }
};

}  // namespace

Result<std::vector<std::string>> whisper_segments(SpeechModel& model,
                                                  const std::vector<float>& samples,
                                                  const std::string& language, int threads) {
  (void)take_whisper_error("");
  StateHandle state(whisper_init_state(model.context()));
  if (state.state == nullptr)
    return fail("prepare transcription: " +
                take_whisper_error("the decoding state could not be made"));

  const whisper_full_params params =
      dictation_decode_params(language.c_str(), threads, samples.size());

  const int code = whisper_full_with_state(model.context(), state.state, params, samples.data(),
                                           static_cast<int>(samples.size()));
  if (code != 0)
    return fail("transcribe: " +
                take_whisper_error("the library failed (" + std::to_string(code) + ")"));

  std::vector<std::string> segments;
  const int count = whisper_full_n_segments_from_state(state.state);
  for (int i = 0; i < count; ++i) {
    // The text belongs to the decoding state, which is freed on return, so each segment is copied
    // into a string of its own.
    const char* text = whisper_full_get_segment_text_from_state(state.state, i);
    segments.push_back(text != nullptr ? utf8::to_valid(text) : std::string());
  }
  return segments;
}

Status check_recording(const CapturedAudio& audio) {
  // Half a second in whole samples: at 48000 Hz a recording needs at least 24000.
  if (audio.samples.size() < audio.sample_rate / 2)
    return fail("The recording was too short to transcribe.");
  float peak = 0.0f;
  // NaN samples are left out of the peak, so a recording of nothing else keeps a peak of 0 and is
  // reported as silent.
  for (float s : audio.samples)
    if (!std::isnan(s)) peak = std::max(peak, std::fabs(s));
  if (peak < 1e-4f)
    return fail(
        "No sound reached the app. Check that the microphone is not muted, in your desktop's "
        "sound settings under Input, and that it is the input device chosen there.");
  return ok();
}

Result<std::string> transcribe_recording(const std::filesystem::path& model_path,
                                         CapturedAudio audio, const std::string& language,
                                         const platform::ProcessorFeatures* processor) {
  if (auto checked = check_recording(audio); !checked) return fail(checked.error());
  const auto start = Clock::now();
  const std::vector<float> samples = resample_to_16k(audio.samples, audio.sample_rate);
  audio.samples = {};
  // A sample rate of 0 passes the length check, since 0 / 2 is 0, but interpolate_linear then
  // returns nothing.
  if (samples.empty()) return fail("The recording was too short to transcribe.");

  std::lock_guard lock(LOADED_SPEECH_MODEL.mutex);
  // Read before load_speech_model, so a load made here counts in the total time but not in the
  // model wait.
  const long long model_wait = elapsed_ms(start);
  if (auto loaded = load_speech_model(LOADED_SPEECH_MODEL.value, model_path, processor); !loaded)
    return fail(loaded.error());
  if (!LOADED_SPEECH_MODEL.value) return fail("The speech model is not loaded.");
  auto segments =
      whisper_segments(**LOADED_SPEECH_MODEL.value, samples, language, whisper_thread_count());
  if (!segments) return fail(segments.error());
  std::string joined;
  for (const auto& segment : *segments) joined += segment + ' ';

  const float seconds = static_cast<float>(samples.size()) / 16000.0f;
  char line[128];
  std::snprintf(line, sizeof line, "Transcribed %.1f s of audio in %lld ms (model wait %lld ms)",
                static_cast<double>(seconds), elapsed_ms(start), model_wait);
  append_log_line("INFO", line);
  return clean_transcript(joined);
}

Result<std::string> transcribe_blocking_task(
    const std::filesystem::path& model_path, CapturedAudio audio, const std::string& language,
    std::shared_ptr<platform::ProcessorFeatures> processor) {
  // model_path and language are captured by reference, which holds because join() below returns
  // before they go out of scope. The lambda is mutable so that it can move the audio out.
  std::packaged_task<Result<std::string>()> task(
      [&model_path, audio = std::move(audio), &language, processor]() mutable {
        pthread_setname_np(pthread_self(), "voice-transcribe");
        return transcribe_recording(model_path, std::move(audio), language, processor.get());
      });
  auto result = task.get_future();
  try {
    // An exception inside the task is stored and thrown again by get(), while a thread that cannot
    // start throws here; the handler below turns both into an error result.
    std::thread(std::move(task)).join();
    return result.get();
  } catch (const std::exception& e) {
    return fail(std::string("transcribe: ") + e.what());
  }
}

}  // namespace qm::voice
