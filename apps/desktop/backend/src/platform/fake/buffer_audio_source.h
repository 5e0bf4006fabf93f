/*
 * Plays a scripted recording through the audio input interfaces, without any hardware. Control
 * runs from the source to a Device, from its build_stream to a Stream, and from play to a thread
 * that calls back with the samples. Devices and streams keep a reference to the source and read
 * its script, so the source must outlive them. The public counters are atomic because stream
 * threads write them while other threads may read.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_source.h"

namespace qm::platform {

// A microphone that plays a buffer of interleaved 16-bit samples in blocks from a thread
// of its own, then stays silent until stopped; each step can be made to fail.
class BufferAudioSource final : public AudioSource {
 public:
  // Each error text that is set makes its own step fail with that text; those left unset let the
  // step succeed.
  struct Script {
    bool has_device = true;
    std::optional<std::string> device_error;  // the audio system cannot be used
    InputConfig config{2, 48'000, SampleFormat::I16, "s16le"};
    std::vector<std::int16_t> samples;  // interleaved, config.channels per frame
    std::size_t block_frames = 480;
    std::optional<std::string> config_error;
    std::optional<std::string> build_error;
    std::optional<std::string> play_error;
    std::optional<std::string> stream_error;  // reported once after the samples
  };

  explicit BufferAudioSource(Script script) : script_(std::move(script)) {}

  // Counts every stream built and never goes down, whereas streams_running falls again when a
  // stream's thread ends.
  std::atomic<int> streams_built{0};
  std::atomic<int> streams_running{0};
  std::atomic<bool> played_all{false};  // every sample of the buffer was handed on

  Result<std::unique_ptr<InputDevice>> default_input_device() override {
    if (script_.device_error) return fail(*script_.device_error);
    // A missing device is a success that holds null, as the interface asks; device_error wins when
    // both are set.
    if (!script_.has_device) return std::unique_ptr<InputDevice>();
    return std::make_unique<Device>(*this);
  }

 private:
  class Stream final : public InputStream {
   public:
    Stream(BufferAudioSource& source, SamplesCallback on_samples, StreamErrorCallback on_error)
        : source_(source), on_samples_(std::move(on_samples)), on_error_(std::move(on_error)) {}
    ~Stream() override {
      // The flag has to be set before the join, since run waits for it and would otherwise never
      // end. A stream that never played has no thread to join.
      stop_ = true;
      if (thread_.joinable()) thread_.join();
    }
    Status play() override {
      // Failing before the thread starts means that no callback ever runs.
      if (source_.script_.play_error) return fail(*source_.script_.play_error);
      thread_ = std::thread([this] { run(); });
      return ok();
    }

   private:
    void run() {
      ++source_.streams_running;
      const auto& script = source_.script_;
      // The step counts samples, not frames: 480 frames of 2 channels make 960. Zero channels
      // count as one, and block_frames must be above 0 for the loop to advance.
      const std::size_t step =
          script.block_frames * std::max<std::size_t>(1, script.config.channels);
      for (std::size_t at = 0; at < script.samples.size() && !stop_; at += step) {
        // The last block may be short: 2000 samples with a step of 960 go out as 960, 960 and 80.
        const std::size_t count = std::min(step, script.samples.size() - at);
        // The span points into the script's own buffer without a copy. Blocks follow each other at
        // once, not at the pace of the sample rate.
        on_samples_(std::span<const std::int16_t>(script.samples.data() + at, count));
      }
      if (script.stream_error && !stop_) on_error_(*script.stream_error);
      source_.played_all = true;
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      --source_.streams_running;
    }

    BufferAudioSource& source_;
    SamplesCallback on_samples_;
    StreamErrorCallback on_error_;
    // Set by the thread that destroys the stream and read by the playing one, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
  };

  class Device final : public InputDevice {
   public:
    explicit Device(BufferAudioSource& source) : source_(source) {}
    Result<InputConfig> default_config() override {
      if (source_.script_.config_error) return fail(*source_.script_.config_error);
      return source_.script_.config;
    }
    // The configuration passed in is ignored; the stream plays by the script's.
    Result<std::unique_ptr<InputStream>> build_stream(const InputConfig&,
                                                      SamplesCallback on_samples,
                                                      StreamErrorCallback on_error) override {
      if (source_.script_.build_error) return fail(*source_.script_.build_error);
      ++source_.streams_built;
      return std::make_unique<Stream>(source_, std::move(on_samples), std::move(on_error));
    }

   private:
    BufferAudioSource& source_;
  };

  // Nothing changes this after construction, so stream threads read it without a lock.
  Script script_;
};

}  // namespace qm::platform
