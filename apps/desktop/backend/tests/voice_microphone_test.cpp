// Recording from a real PulseAudio server whose default source reads a FIFO (the fake
// microphone of e2e/tools/fake_mic.sh). Runs only inside tests/integration/microphone.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <variant>

#include "platform/app_context.h"
#include "platform/fake/fake_processor_features.h"
#include "platform/linux/pulse_audio_source.h"
#include "support/temp_dir.h"
#include "util/unique_fd.h"
#include "voice/recording.h"
#include "voice/speech_model_pin.h"
#include "voice/speech_model_store.h"
#include "voice/voice_state.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// An unset and an empty variable both come back as null, so the check in SetUp covers both.
// Callers that use the result without testing it rely on SetUp having skipped the test otherwise.
const char* fake_mic(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Interleaved stereo frames, left and right constant.
void speak(std::size_t frames, std::int16_t left, std::int16_t right) {
  std::vector<std::int16_t> pcm;
  for (std::size_t i = 0; i < frames; ++i) {
    pcm.push_back(left);
    pcm.push_back(right);
  }
  // Without O_NONBLOCK, opening a FIFO for writing blocks until some process has it open for
  // reading.
  UniqueFd fifo(::open(fake_mic("FAKE_MIC_FIFO"), O_WRONLY | O_CLOEXEC));
  // In a helper, a failed ASSERT returns from the helper only; the calling test goes on with its
  // next line.
  ASSERT_TRUE(fifo);
  const char* bytes = reinterpret_cast<const char*>(pcm.data());
  std::size_t left_over = pcm.size() * sizeof(std::int16_t);
  // A write may take fewer bytes than asked, so the rest is offered again. The 96,000 stereo
  // frames of the first test are 384,000 bytes, more than a pipe holds by default, so this loop
  // runs at the pace of the reader.
  while (left_over > 0) {
    const ssize_t written = ::write(fifo.get(), bytes, left_over);
    ASSERT_GT(written, 0);
    bytes += written;
    left_over -= static_cast<std::size_t>(written);
  }
}

// Frames handed on so far; a test waits on it until enough have come.
class FrameCount {
 public:
  void add(std::size_t count) {
    {
      std::lock_guard lock(mutex_);
      total_ += count;
    }
    // Notifies after the lock is released, so a woken waiter does not at once block on the mutex.
    grown_.notify_all();
  }
  // Waits (at most 20 s, a bound for a hang) until `count` frames have been handed on.
  bool reaches(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping too, so frames counted before the call are enough.
    // On a timeout the result is the predicate's last value, normally false.
    return grown_.wait_for(lock, std::chrono::seconds(20), [&] { return total_ >= count; });
  }
  std::size_t total() {
    std::lock_guard lock(mutex_);
    return total_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable grown_;
  std::size_t total_ = 0;
};

// The PulseAudio source, counting the frames it hands on, so a test can wait for them.
class CountingDevice final : public platform::InputDevice {
 public:
  CountingDevice(std::unique_ptr<platform::InputDevice> inner, std::shared_ptr<FrameCount> frames)
      : inner_(std::move(inner)), frames_(std::move(frames)) {}
  Result<platform::InputConfig> default_config() override { return inner_->default_config(); }
  Result<std::unique_ptr<platform::InputStream>> build_stream(
      const platform::InputConfig& config, platform::SamplesCallback on_samples,
      platform::StreamErrorCallback on_error) override {
    // The callback shares ownership of the counter instead of pointing at this device, so it stays
    // valid if the stream outlives the device. The lower bound of one channel keeps the division
    // below from dividing by zero.
    auto counted = [frames = frames_, channels = std::max<std::size_t>(config.channels, 1),
                    on_samples = std::move(on_samples)](const platform::SampleBlock& block) {
      // The block goes on before it is counted. Once a waiter sees a total, the recording's
      // callback has already returned for all those frames.
      on_samples(block);
      // A span's size counts samples over all channels: 960 samples in stereo add 480 frames.
      frames->add(std::visit([](const auto& span) { return span.size(); }, block) / channels);
    };
    return inner_->build_stream(config, std::move(counted), std::move(on_error));
  }

 private:
  std::unique_ptr<platform::InputDevice> inner_;
  std::shared_ptr<FrameCount> frames_;
};

class CountingSource final : public platform::AudioSource {
 public:
  Result<std::unique_ptr<platform::InputDevice>> default_input_device() override {
    auto device = pulse_.default_input_device();
    // An error or a null device goes back unwrapped, because CountingDevice calls its inner device
    // without a check.
    if (!device || !*device) return device;
    return std::unique_ptr<platform::InputDevice>(
        std::make_unique<CountingDevice>(std::move(*device), frames));
  }
  // Made once per source, so the total runs on over all the streams a test opens.
  std::shared_ptr<FrameCount> frames = std::make_shared<FrameCount>();

 private:
  platform::PulseAudioSource pulse_;
};

// Sets up what a start asks for, with real audio input but a fake processor and window focus, so
// neither the machine nor its desktop decides the result.
class VoiceMicrophone : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fake_mic("FAKE_MIC_FIFO") || !fake_mic("FAKE_MIC_PID") || !fake_mic("PULSE_SERVER"))
      GTEST_SKIP() << "needs the fake microphone of tests/integration/microphone.sh";
    app.services.processor_features = std::make_shared<platform::FakeProcessorFeatures>();
    app.services.window_focus = std::make_shared<platform::WindowFocusFlag>(true);
    app.services.audio_source = source;
    fs::create_directories(*voice::speech_models_dir());
    const auto model = *voice::speech_model_path();
    test::write_file(model, "");
    // Growing the empty file gives it the pinned size with zeros as content, which is enough
    // because recording never loads the model.
    fs::resize_file(model, voice::SPEECH_MODEL_SIZE);
  }
  // The active recording lives outside the fixture, so one left over would make the next test's
  // start fail.
  void TearDown() override { voice::cancel_recording(); }

  // Must stay above data_home, whose initialiser reads its path.
  test::TempDir home;
  test::ScopedEnv data_home{"XDG_DATA_HOME", home.path().c_str()};
  AppContext app;
  std::shared_ptr<CountingSource> source = std::make_shared<CountingSource>();
};

TEST_F(VoiceMicrophone, TwoSecondsOfStereoBecomeAboutNinetySixThousandMonoSamples) {
  ASSERT_TRUE(voice::start_recording(app));
  auto second = voice::start_recording(app);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Voice input is already recording.");

  // Two seconds at 48 kHz.
  speak(96'000, 8000, 4000);
  // The server hands the pipe's frames on in blocks; the last part of one may stay behind.
  ASSERT_TRUE(source->frames->reaches(95'000)) << source->frames->total() << " frames";
  // Taking moves the recording out of the shared slot; stop_capture then consumes it.
  auto recording = voice::take_active_recording();
  ASSERT_TRUE(recording);
  auto audio = voice::stop_capture(std::move(*recording));
  ASSERT_TRUE(audio) << audio.error();
  EXPECT_EQ(audio->sample_rate, 48'000u);
  const float expected = 6000.0f / 32768.0f;  // the two channels averaged
  // Exact comparison works here: 8000 and 4000 average to 6000, and 6000 / 32768 has an exact
  // float value.
  const auto spoken = std::count(audio->samples.begin(), audio->samples.end(), expected);
  EXPECT_GE(spoken, 95'000);
  EXPECT_LE(spoken, 96'000);
  // Equal counts mean that the buffer holds spoken samples alone, with no silence before or after
  // them.
  EXPECT_EQ(static_cast<std::size_t>(spoken), audio->samples.size());
}

TEST_F(VoiceMicrophone, AServerThatNeverAnswersGivesTheStartTextAndALaterStartWorks) {
  const pid_t server = static_cast<pid_t>(std::atoll(fake_mic("FAKE_MIC_PID")));
  // SIGSTOP freezes the server without closing its connections, so the client meets silence
  // instead of an error. SIGCONT follows the start directly, ahead of the assertions, since a
  // failed one would leave the server frozen for later tests.
  ASSERT_EQ(::kill(server, SIGSTOP), 0);
  auto started = voice::start_recording(app, std::chrono::milliseconds(300));
  ::kill(server, SIGCONT);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "The microphone did not start.");
  EXPECT_FALSE(voice::take_active_recording());

  ASSERT_TRUE(voice::start_recording(app));
  speak(4'800, 1000, 1000);
  voice::cancel_recording();
  EXPECT_FALSE(voice::take_active_recording());
}

}  // namespace
}  // namespace qm
