/*
 * Runs speech-to-text on a small generated model with speech synthesized on the spot. The fixture
 * writes the model file into a temporary folder and skips the test when espeak-ng or sox is
 * absent. A test then either loads and decodes with a slot of its own, or goes through
 * transcribe_recording, which keeps its model in the process-wide LOADED_SPEECH_MODEL. That slot
 * outlives a test, so teardown empties it under its mutex and a later check of it starts from
 * nothing.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/fake/fake_processor_features.h"
#include "support/temp_dir.h"
#include "support/whisper_test_model.h"
#include "voice/resample.h"
#include "voice/speech_model.h"
#include "voice/transcription.h"
#include "voice/voice_state.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Speech made with espeak-ng, converted by sox to mono 32-bit floats at `rate`.
std::vector<float> spoken(const fs::path& dir, std::uint32_t rate) {
  const fs::path wav = dir / "speech.wav";
  const fs::path raw = dir / "speech.raw";
  const std::string make =
      "espeak-ng -w '" + wav.string() +
      "' 'Remember to call the dentist tomorrow morning and buy milk on the way home' && sox '" +
      wav.string() + "' -r " + std::to_string(rate) + " -c 1 -e floating-point -b 32 -t raw '" +
      raw.string() + "'";
  // An empty vector reports a failed tool, so callers check the size before they use the samples.
  if (std::system(make.c_str()) != 0) return {};
  const std::string bytes = test::read_file(raw);
  // The division drops a trailing partial sample, and copying the bytes avoids reading floats
  // through a char pointer: 64,000 bytes become 16,000 samples.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

class VoiceWhisper : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here also keeps the test body from running, but TearDown still runs, so it must cope
    // with a slot that was never filled.
    if (!have("espeak-ng") || !have("sox"))
      GTEST_SKIP() << "espeak-ng and sox: scripts/install-deps";
    model_path = dir.path() / "ggml-test.bin";
    test::write_file(model_path, test::make_whisper_test_model().bytes);
  }
  void TearDown() override {
    std::lock_guard lock(voice::LOADED_SPEECH_MODEL.mutex);
    voice::LOADED_SPEECH_MODEL.value.reset();
  }

  test::TempDir dir;
  fs::path model_path;
  platform::FakeProcessorFeatures cpu;
};

TEST_F(VoiceWhisper, TheTestModelLoadsAndDecodesSpeech) {
  voice::SpeechModelSlot slot;
  auto loaded = voice::load_speech_model(slot, model_path, &cpu);
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(slot.has_value());
  const auto speech = spoken(dir.path(), voice::kWhisperRate);
  ASSERT_GT(speech.size(), 16'000u);
  // One thread: on a busy test machine ggml's spinning workers only slow a tiny model down.
  auto segments = voice::whisper_segments(**slot, speech, "en", 1);
  ASSERT_TRUE(segments) << segments.error();
  EXPECT_GE(segments->size(), 1u);
}

TEST_F(VoiceWhisper, ARecordingAt48kBecomesText) {
  voice::CapturedAudio audio{spoken(dir.path(), 48'000), 48'000};
  ASSERT_FALSE(audio.samples.empty());
  // The program may use one processor here, so the library decodes with one thread.
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  // Takes the lowest-numbered processor from the allowed set. Naming processor 0 outright could
  // fail where the process is confined to others.
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(voice::whisper_thread_count(), 1);
  auto text = voice::transcribe_recording(model_path, std::move(audio), "de", &cpu);
  // Restored before the assertion below, which leaves the test on failure and would otherwise keep
  // later tests on one processor.
  sched_setaffinity(0, sizeof all, &all);
  ASSERT_TRUE(text) << text.error();
  std::lock_guard lock(voice::LOADED_SPEECH_MODEL.mutex);
  EXPECT_TRUE(voice::LOADED_SPEECH_MODEL.value.has_value());  // kept for the next dictation
}

TEST_F(VoiceWhisper, NoLibraryCallWithoutTheProcessorFeatures) {
  platform::FakeProcessorFeatures old_cpu;
  // One missing feature is enough for a refusal, and the message still names the whole required
  // set.
  old_cpu.value.avx2 = false;
  voice::CapturedAudio audio{std::vector<float>(16'000, 0.5f), 16'000};
  auto text = voice::transcribe_recording(model_path, std::move(audio), "en", &old_cpu);
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("AVX2, FMA, F16C and BMI2"), std::string::npos);
  std::lock_guard lock(voice::LOADED_SPEECH_MODEL.mutex);
  EXPECT_FALSE(voice::LOADED_SPEECH_MODEL.value.has_value());
}

}  // namespace
}  // namespace qm
