#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio_source.h"
#include "util/result.h"

namespace qm {
struct AppContext;
}

namespace qm::voice {

// What a recording hands to the transcription: mono samples at the device's rate.
struct CapturedAudio {
  std::vector<float> samples;
  std::uint32_t sample_rate = 0;
};

// Unit messages to the capture thread; closing the channel (the sender gone) stops it too.
struct StopChannel {
  std::mutex mutex;
  std::condition_variable cv;
  bool stopped = false;

  void stop() {
    std::lock_guard lock(mutex);
    stopped = true;
    cv.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return stopped; });
  }
};

// The sending end: stops the capture when it is dropped.
class StopSender {
 public:
  explicit StopSender(std::shared_ptr<StopChannel> channel) : channel_(std::move(channel)) {}
  StopSender(StopSender&&) noexcept = default;
  StopSender& operator=(StopSender&& other) noexcept {
    close();
    channel_ = std::move(other.channel_);
    return *this;
  }
  ~StopSender() { close(); }
  void send() { close(); }

 private:
  void close() {
    if (channel_) std::exchange(channel_, nullptr)->stop();
  }
  std::shared_ptr<StopChannel> channel_;
};

// The capture thread's result, left where the owner of the thread reads it after the join.
struct CaptureOutcome {
  Result<CapturedAudio> result = fail("The recording stopped unexpectedly.");
};

// The recording in progress.
struct ActiveRecording {
  StopSender stop;
  std::thread capture_thread;
  std::shared_ptr<CaptureOutcome> outcome;
  // When its start was asked for.
  std::chrono::steady_clock::time_point requested;

  ActiveRecording(StopSender s, std::thread t, std::shared_ptr<CaptureOutcome> o,
                  std::chrono::steady_clock::time_point r)
      : stop(std::move(s)), capture_thread(std::move(t)), outcome(std::move(o)), requested(r) {}
  ActiveRecording(ActiveRecording&&) noexcept = default;
  ActiveRecording& operator=(ActiveRecording&&) = delete;
  ~ActiveRecording();
};

// The longest wait for the microphone to start.
inline constexpr std::chrono::seconds kMicrophoneStartLimit{10};

// voice_record_start: checks, then starts the "voice-recording" thread and waits for the
// microphone (at most `start_limit`).
Status start_recording(AppContext& app,
                       std::chrono::milliseconds start_limit = kMicrophoneStartLimit);

// voice_record_cancel: ends a recording in progress and discards its audio.
void cancel_recording();

// Ends, as the cancel does, a recording whose start was asked for before `moment`: one
// that a page gone since then started. A recording asked for later goes on.
void cancel_recording_requested_before(std::chrono::steady_clock::time_point moment);

// Takes the recording in progress out of its slot (none when idle).
std::optional<ActiveRecording> take_active_recording();

// Stops the capture and hands over its audio (or the capture's error).
Result<CapturedAudio> stop_capture(ActiveRecording recording);

}  // namespace qm::voice
