/*
 * Records the microphone on a thread of its own and keeps the recording in progress in one slot,
 * ACTIVE_RECORDING. start_recording launches the thread and waits until it reports through a
 * ReadyChannel; the thread then collects samples until its StopChannel is stopped and leaves the
 * audio in a CaptureOutcome. Whoever takes the recording out of the slot stops it after releasing
 * the slot's lock, and reads the outcome only after the join.
 */
#include "voice/recording.h"

#include <pthread.h>

#include <exception>
#include <string>
#include <system_error>

#include "base/log.h"
#include "platform/app_context.h"
#include "voice/mic_samples.h"
#include "voice/speech_model.h"
#include "voice/speech_model_store.h"
#include "voice/voice_cpu.h"
#include "voice/voice_state.h"

namespace qm::voice {

namespace {

// One message from the capture thread: the microphone runs, or why it does not.
struct ReadyChannel {
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<Status> message;
  bool sender_gone = false;

  // None when the limit passes or the sender went away without a message.
  std::optional<Status> wait_for(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // The condition is tested under the lock, so a message sent before the wait began is not
    // missed.
    cv.wait_for(lock, limit, [this] { return message.has_value() || sender_gone; });
    return message;
  }
};

class ReadySender {
 public:
  explicit ReadySender(std::shared_ptr<ReadyChannel> channel) : channel_(std::move(channel)) {}
  ReadySender(ReadySender&&) noexcept = default;
  ReadySender& operator=(ReadySender&&) = delete;
  // Wakes the waiter at once when the thread ends without a message, instead of letting it run
  // into the limit. A moved-from sender has no channel and stays silent.
  ~ReadySender() {
    if (!channel_) return;
    std::lock_guard lock(channel_->mutex);
    channel_->sender_gone = true;
    channel_->cv.notify_all();
  }
  void send(Status message) {
    std::lock_guard lock(channel_->mutex);
    // The first message wins.
    if (!channel_->message) channel_->message = std::move(message);
    channel_->cv.notify_all();
  }

 private:
  std::shared_ptr<ReadyChannel> channel_;
};

// Shared by the capture thread and the data callback.
struct CaptureBuffer {
  std::mutex mutex;
  std::vector<float> samples;
};

void mic_samples_callback(CaptureBuffer& buffer, const platform::SampleBlock& block,
                          std::size_t channels, std::size_t cap) {
  std::lock_guard lock(buffer.mutex);
  append_mono_frames(buffer.samples, block, channels, cap);
}

void mic_stream_error_callback(const std::string& error) {
  append_log_line("WARN", "Microphone stream error: " + error);
}

// A failure before the microphone runs goes two ways: through `ready` to the waiting
// start_recording, and as the result kept in the outcome.
Result<CapturedAudio> run_capture(ReadySender& ready, StopChannel& stop,
                                  platform::AudioSource& source) {
  auto failed = [&ready](std::string text) -> Result<CapturedAudio> {
    ready.send(fail(text));
    return fail(std::move(text));
  };
  auto found = source.default_input_device();
  if (!found) return failed(found.error());
  auto& device = *found;
  if (!device) return failed("No microphone was found.");
  auto config = device->default_config();
  if (!config) return failed("open the microphone: " + config.error());

  const std::uint32_t rate = config->sample_rate;
  // A device that reports no channels is treated as mono.
  const std::size_t channels = config->channels == 0 ? 1 : config->channels;
  // Two minutes of samples: 5,760,000 at 48 kHz. The cast comes first so that the product is not
  // computed in 32 bits.
  const std::size_t cap = static_cast<std::size_t>(rate) * 120;
  // Shared with the callback, which holds its own reference for as long as the stream keeps it.
  auto buffer = std::make_shared<CaptureBuffer>();
  buffer->samples.reserve(static_cast<std::size_t>(rate) * 10);

  if (config->format == platform::SampleFormat::Other)
    return failed("The microphone's sample format " + config->format_name + " is not supported.");
  auto stream = device->build_stream(
      *config,
      [buffer, channels, cap](const platform::SampleBlock& block) {
        mic_samples_callback(*buffer, block, channels, cap);
      },
      mic_stream_error_callback);
  if (!stream) return failed("open the microphone: " + stream.error());
  if (auto played = (*stream)->play(); !played) {
    stream->reset();
    return failed("start the microphone: " + played.error());
  }
  // Sent only once the stream plays, so a successful start means that the microphone was started.
  ready.send(ok());

  stop.wait();
  stream->reset();  // no callback after this
  CapturedAudio audio;
  audio.sample_rate = rate;
  {
    std::lock_guard lock(buffer->mutex);
    audio.samples.swap(buffer->samples);
  }
  return audio;
}

// Owns or shares everything it uses, because start_recording may detach it and return while it
// still runs.
void voice_recording_thread(ReadySender ready, std::shared_ptr<StopChannel> stop,
                            std::shared_ptr<platform::AudioSource> source,
                            std::shared_ptr<CaptureOutcome> outcome) {
  pthread_setname_np(pthread_self(), "voice-recording");
  try {
    outcome->result = run_capture(ready, *stop, *source);
  } catch (...) {
    // An exception leaving a thread function would end the whole process.
    outcome->result = fail("The recording stopped unexpectedly.");
  }
}

}  // namespace

// Destroying a thread that is still joinable ends the process, so it is joined here. After a move
// or stop_capture both steps find nothing to do.
ActiveRecording::~ActiveRecording() {
  stop.send();
  if (capture_thread.joinable()) capture_thread.join();
}

Status start_recording(AppContext& app, std::chrono::milliseconds start_limit) {
  // Taken before the checks and the wait, so that cancel_recording_requested_before compares the
  // moment of the request, not the later one when the microphone ran.
  const auto requested = std::chrono::steady_clock::now();
  if (auto cpu = check_voice_cpu(app.services.processor_features.get()); !cpu) return cpu;
  auto installed = speech_model_installed();
  if (!installed) return fail(installed.error());
  if (!*installed) return fail("Download the speech model first.");
  const auto& focus = app.services.window_focus;
  if (!focus || !focus->main_window_active())
    return fail("Voice input starts only while Quillmark AI is the window in front.");

  // Held until the function returns, the wait for the microphone included: a second start or a
  // cancel blocks until this one has succeeded or failed.
  std::lock_guard lock(ACTIVE_RECORDING.mutex);
  if (ACTIVE_RECORDING.value) return fail("Voice input is already recording.");
  auto source = app.services.audio_source;
  if (!source) return fail("No microphone was found.");

  auto ready = std::make_shared<ReadyChannel>();
  auto stop = std::make_shared<StopChannel>();
  auto outcome = std::make_shared<CaptureOutcome>();
  std::thread thread;
  try {
    thread = std::thread(voice_recording_thread, ReadySender(ready), stop, source, outcome);
  } catch (const std::system_error& e) {
    return fail(std::string("start recording: ") + e.code().message());
  }
  // Dropping this sender stops the capture, so leaving the function early does not keep the
  // microphone open.
  StopSender stop_sender(stop);

  auto message = ready->wait_for(start_limit);
  if (!message) {
    // A capture that starts late stops at once: its stop channel is closed.
    stop_sender.send();
    thread.detach();
    return fail("The microphone did not start.");
  }
  if (!*message) {
    // The thread has already reported its failure and is on its way out, so the join is short.
    thread.join();
    return fail(message->error());
  }
  ACTIVE_RECORDING.value.emplace(std::move(stop_sender), std::move(thread), std::move(outcome),
                                 requested);
  // Loads the model while the user is still speaking. A path error is ignored, as the recording
  // already runs.
  if (auto path = speech_model_path()) {
    try {
      std::thread(preload_speech_model_thread, std::move(*path), app.services.processor_features)
          .detach();
    } catch (const std::system_error&) {
      // Nothing is preloaded; the transcription loads the model itself.
    }
  }
  return ok();
}

std::optional<ActiveRecording> take_active_recording() {
  std::optional<ActiveRecording> taken;
  std::lock_guard lock(ACTIVE_RECORDING.mutex);
  if (ACTIVE_RECORDING.value) {
    taken.emplace(std::move(*ACTIVE_RECORDING.value));
    // Moving out leaves the slot filled with an empty shell, which would still count as a
    // recording.
    ACTIVE_RECORDING.value.reset();
  }
  return taken;
}

Result<CapturedAudio> stop_capture(ActiveRecording recording) {
  recording.stop.send();
  // The outcome has no lock of its own; the join is what makes it complete and visible here.
  if (recording.capture_thread.joinable()) recording.capture_thread.join();
  return std::move(recording.outcome->result);
}

void cancel_recording() {
  if (auto recording = take_active_recording()) (void)stop_capture(std::move(*recording));
}

void cancel_recording_requested_before(std::chrono::steady_clock::time_point moment) {
  std::optional<ActiveRecording> taken;
  {
    std::lock_guard lock(ACTIVE_RECORDING.mutex);
    // Strictly earlier: a recording asked for exactly at `moment` goes on.
    if (ACTIVE_RECORDING.value && ACTIVE_RECORDING.value->requested < moment) {
      taken.emplace(std::move(*ACTIVE_RECORDING.value));
      ACTIVE_RECORDING.value.reset();
    }
  }
  // Stopping waits for the capture thread, so it happens after the slot's lock is released.
  if (taken) (void)stop_capture(std::move(*taken));
}

}  // namespace qm::voice
