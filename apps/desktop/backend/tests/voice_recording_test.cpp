/*
 * Tests recording against BufferAudioSource, which plays a script of samples or fails at a chosen
 * step. The first tests cover the conversion of device samples to mono floats. The others start
 * recordings, which occupy the one slot ACTIVE_RECORDING until they are taken or cancelled. A
 * start also depends on the processor, the window focus and a model file of the right size, and
 * the fixture provides all three. Streams run on their own threads, so a test that reads a stream
 * count waits first wherever the thread may lag behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "app/page_load.h"
#include "app/thread_pool.h"
#include "platform/app_context.h"
#include "platform/fake/buffer_audio_source.h"
#include "platform/fake/fake_processor_features.h"
#include "support/temp_dir.h"
#include "voice/mic_samples.h"
#include "voice/model_download.h"
#include "voice/recording.h"
#include "voice/speech_model_pin.h"
#include "voice/speech_model_store.h"
#include "voice/voice_state.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using platform::BufferAudioSource;
using platform::SampleBlock;

// T must be named by the caller, since it cannot be deduced from a braced list. The default cap is
// far above the sizes used here, so only a test that passes its own can reach it.
template <class T>
std::vector<float> mono(std::vector<T> samples, std::size_t channels, std::size_t cap = 1000) {
  std::vector<float> out;
  voice::append_mono_frames(out, std::span<const T>(samples), channels, cap);
  return out;
}

TEST(VoiceSamples, ConversionsAndAveraging) {
  // Signed 16-bit samples are divided by 32768, giving 0.5 and -0.5, and the two channels average
  // to 0.
  EXPECT_EQ(mono<std::int16_t>({16384, -16384}, 2), std::vector<float>{0.0f});
  EXPECT_EQ(mono<std::int16_t>({16384}, 1), std::vector<float>{0.5f});
  // Unsigned samples have their zero at 32768, so 0 becomes -1 and 65535 becomes 32767 / 32768.
  EXPECT_EQ(mono<std::uint16_t>({32768}, 1), std::vector<float>{0.0f});
  EXPECT_EQ(mono<std::uint16_t>({0, 65535}, 1), (std::vector<float>{-1.0f, 32767.0f / 32768.0f}));
  EXPECT_EQ(mono<std::int32_t>({INT32_MIN}, 1), std::vector<float>{-1.0f});
  EXPECT_EQ(mono<float>({0.25f, 0.75f}, 2), std::vector<float>{0.5f});
  EXPECT_EQ(mono<std::int16_t>({-32768, 32767}, 1),
            (std::vector<float>{-1.0f, 32767.0f / 32768.0f}));
}

// A short last frame is averaged over the samples it has: the lone 0.9 stays 0.9 and is not
// divided by three. A channel count of zero is treated as one.
TEST(VoiceSamples, ShortLastFrameAndZeroChannels) {
  // Three channels, seven samples: the last frame holds one sample.
  EXPECT_EQ(mono<float>({0.3f, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f, 0.9f}, 3),
            (std::vector<float>{(0.3f + 0.3f + 0.3f) / 3, (0.6f + 0.6f + 0.6f) / 3, 0.9f}));
  EXPECT_EQ(mono<float>({0.1f, 0.2f}, 0), (std::vector<float>{0.1f, 0.2f}));
}

TEST(VoiceSamples, StopsAtTheCapAndDropsTheRestOfTheBlock) {
  // Two minutes at 48 kHz, 5,760,000 samples.
  const std::size_t cap = 48'000 * 120;
  // Room for two more. The block holds ten stereo frames, so two are added and eight dropped, and
  // the second call finds the buffer full and adds nothing.
  std::vector<float> buffer(cap - 2, 0.0f);
  std::vector<std::int16_t> block(20, 16384);
  voice::append_mono_frames(buffer, std::span<const std::int16_t>(block), 2, cap);
  EXPECT_EQ(buffer.size(), 5'760'000u);
  voice::append_mono_frames(buffer, std::span<const std::int16_t>(block), 2, cap);
  EXPECT_EQ(buffer.size(), 5'760'000u);
}

class VoiceRecording : public ::testing::Test {
 protected:
  // Also called by a test in the middle of its run to restore the model file, so it has to work
  // when the folder and file already exist.
  void SetUp() override {
    app.services.processor_features = std::make_shared<platform::FakeProcessorFeatures>();
    app.services.window_focus = focus;
    fs::create_directories(*voice::speech_models_dir());
    const auto model = *voice::speech_model_path();
    test::write_file(model, "");
    fs::resize_file(model, voice::SPEECH_MODEL_SIZE);
  }
  // The slot outlives the fixture, so a recording left running would block the next test's start.
  void TearDown() override { voice::cancel_recording(); }

  // The caller keeps a share of the source, so it can read the stream counters after the recording
  // has ended.
  std::shared_ptr<BufferAudioSource> use_source(BufferAudioSource::Script script) {
    auto source = std::make_shared<BufferAudioSource>(std::move(script));
    app.services.audio_source = source;
    return source;
  }

  test::TempDir home;
  // Declared after home, whose path it reads, and destroyed before it, so the variable is restored
  // before the folder goes.
  test::ScopedEnv data_home{"XDG_DATA_HOME", home.path().c_str()};
  std::shared_ptr<platform::WindowFocusFlag> focus =
      std::make_shared<platform::WindowFocusFlag>(true);
  AppContext app;
};

TEST_F(VoiceRecording, TwoSecondsOfStereoBecomeMonoAtTheDeviceRate) {
  BufferAudioSource::Script script;
  // Both channels carry the same value, so averaging gives back that value and the result can be
  // predicted sample by sample.
  for (int frame = 0; frame < 96'000; ++frame) {
    const auto value = static_cast<std::int16_t>(8000 * std::sin(frame * 0.05));
    script.samples.push_back(value);
    script.samples.push_back(value);
  }
  auto source = use_source(std::move(script));
  ASSERT_TRUE(voice::start_recording(app));
  while (!source->played_all) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  auto recording = voice::take_active_recording();
  ASSERT_TRUE(recording);
  auto audio = voice::stop_capture(std::move(*recording));
  ASSERT_TRUE(audio) << audio.error();
  EXPECT_EQ(audio->sample_rate, 48'000u);
  ASSERT_EQ(audio->samples.size(), 96'000u);
  // Frame 10 is 8000 * sin(0.5) = 3835.4, cut to 3835 by the cast, which gives about 0.117 after
  // the division.
  EXPECT_FLOAT_EQ(audio->samples[10], static_cast<std::int16_t>(8000 * std::sin(0.5)) / 32768.0f);
  // Read without waiting: the stream has to be finished by the time stop_capture returns.
  EXPECT_EQ(source->streams_running, 0);
}

TEST_F(VoiceRecording, SecondStartIsRefusedAndTheFirstGoesOn) {
  use_source({});
  ASSERT_TRUE(voice::start_recording(app));
  auto second = voice::start_recording(app);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Voice input is already recording.");
  // An active recording also blocks the removal of the model.
  auto removed = voice::remove_speech_model();
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), "Voice input is busy; try again when it has finished.");
  // The slot is shared between threads, so the test looks at it under its mutex.
  std::lock_guard lock(voice::ACTIVE_RECORDING.mutex);
  EXPECT_TRUE(voice::ACTIVE_RECORDING.value.has_value());
}

TEST_F(VoiceRecording, RefusedStartsLeaveTheSlotEmptyAndStartNoStream) {
  struct Case {
    std::string name;
    std::function<void(BufferAudioSource::Script&)> setup;
    std::string error;
  };
  // Each case breaks one condition. Errors from reading the config and building the stream get the
  // prefix "open the microphone", those from playing get "start the microphone", and the device's
  // own error passes through unchanged.
  const Case cases[] = {
      {"not in front", [this](auto&) { focus->set(false); },
       "Voice input starts only while Quillmark AI is the window in front."},
      {"no model", [](auto&) { fs::remove(*voice::speech_model_path()); },
       "Download the speech model first."},
      {"no device", [](auto& s) { s.has_device = false; }, "No microphone was found."},
      {"no audio system", [](auto& s) { s.device_error = "Voice input needs PulseAudio."; },
       "Voice input needs PulseAudio."},
      {"config", [](auto& s) { s.config_error = "gone"; }, "open the microphone: gone"},
      {"format",
       [](auto& s) {
         s.config.format = platform::SampleFormat::Other;
         s.config.format_name = "s24le";
       },
       "The microphone's sample format s24le is not supported."},
      {"build", [](auto& s) { s.build_error = "busy"; }, "open the microphone: busy"},
      {"play", [](auto& s) { s.play_error = "denied"; }, "start the microphone: denied"},
  };
  for (const auto& c : cases) {
    // Undoes what the case before changed. SetUp writes the model file again, but it only hands
    // over the focus flag, so that is set here.
    focus->set(true);
    SetUp();
    BufferAudioSource::Script script;
    c.setup(script);
    auto source = use_source(std::move(script));
    auto started = voice::start_recording(app);
    ASSERT_FALSE(started) << c.name;
    EXPECT_EQ(started.error(), c.error) << c.name;
    EXPECT_EQ(source->streams_running, 0) << c.name;
    // These two conditions are checked before any stream is built, so the microphone is not opened
    // for a start that cannot succeed.
    if (c.name == "not in front" || c.name == "no model") {
      EXPECT_EQ(source->streams_built, 0);
    }
    // Held only to the end of this round, because the next start needs the same mutex.
    std::lock_guard lock(voice::ACTIVE_RECORDING.mutex);
    EXPECT_FALSE(voice::ACTIVE_RECORDING.value.has_value()) << c.name;
  }
}

TEST_F(VoiceRecording, ProcessorCheckComesFirst) {
  auto cpu = std::make_shared<platform::FakeProcessorFeatures>();
  // One missing feature is enough, though the text names all four.
  cpu->value.bmi2 = false;
  app.services.processor_features = cpu;
  use_source({});
  auto started = voice::start_recording(app);
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("AVX2, FMA, F16C and BMI2"), std::string::npos);
}

TEST_F(VoiceRecording, CancelEndsTheRecordingAndIsQuietWhenIdle) {
  voice::cancel_recording();
  auto source = use_source({});
  ASSERT_TRUE(voice::start_recording(app));
  voice::cancel_recording();
  // Read straight after the cancel, so cancelling has to end the stream before it returns.
  EXPECT_EQ(source->streams_running, 0);
  EXPECT_FALSE(voice::take_active_recording());
  ASSERT_TRUE(voice::start_recording(app));  // a later start works
}

// The fake stream counts itself from its own thread: a count read before that says nothing.
void wait_for_stream(const BufferAudioSource& source) {
  // Waits at most 500 x 10 ms, 5 s, and then lets the assertion below report the missing stream.
  for (int i = 0; i < 500 && source.streams_running == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(source.streams_running, 1);
}

TEST_F(VoiceRecording, OnlyARecordingAskedForBeforeTheMomentIsCancelled) {
  auto source = use_source({});
  // Taken before the start, so this recording was asked for after that moment and the first cancel
  // must leave it alone.
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(voice::start_recording(app));
  // Without this wait a count of 0 could mean a stream not yet running as well as one that was
  // cancelled.
  wait_for_stream(*source);
  voice::cancel_recording_requested_before(before);
  EXPECT_EQ(source->streams_running, 1);
  EXPECT_EQ(voice::start_recording(app).error(), "Voice input is already recording.");
  voice::cancel_recording_requested_before(std::chrono::steady_clock::now());
  EXPECT_EQ(source->streams_running, 0);
  voice::cancel_recording_requested_before(std::chrono::steady_clock::now());  // idle: quiet
  EXPECT_TRUE(voice::start_recording(app));
}

// A reload: the page that started the recording is gone, and the new page's Mic starts.
TEST_F(VoiceRecording, APageLoadEndsTheRecordingOfThePageBefore) {
  auto source = use_source({});
  TaskRuntime runtime;
  // Once without a runtime and once with one, as a page load has to end the recording either way.
  for (TaskRuntime* used : {static_cast<TaskRuntime*>(nullptr), &runtime}) {
    app.runtime = used;
    ASSERT_TRUE(voice::start_recording(app));
    wait_for_stream(*source);
    on_page_loaded(app);
    // The recording need not have ended when on_page_loaded returns, so the stream gets up to 5 s
    // to stop.
    for (int i = 0; i < 500 && source->streams_running != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(source->streams_running, 0);
    ASSERT_TRUE(voice::start_recording(app)) << "the Mic of the new page";
    // Frees the slot, or the next round's first start would be refused.
    voice::cancel_recording();
  }
  // The runtime is local to this test while app lives on in the fixture, so the pointer must not
  // remain.
  app.runtime = nullptr;
}

}  // namespace
}  // namespace qm
