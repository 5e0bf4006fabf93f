/*
 * Follows a recording from captured samples towards text: resampling to 16 kHz, the check for
 * length and sound, the language code, the clean-up of the transcript and the choice of context
 * size and thread count. These are tested as plain functions with small inputs whose results can
 * be worked out by hand. The last part runs the voice_record_stop command from the command table
 * against a scripted microphone. The model file there is only zeros of the right size, so each of
 * these tests expects a refusal that comes before any transcription.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/command_table.h"
#include "platform/app_context.h"
#include "platform/fake/buffer_audio_source.h"
#include "platform/fake/fake_processor_features.h"
#include "support/temp_dir.h"
#include "voice/clean_transcript.h"
#include "voice/resample.h"
#include "voice/speech_model_pin.h"
#include "voice/speech_model_store.h"
#include "voice/transcription.h"
#include "voice/voice_commands.h"
#include "voice/voice_state.h"
#include "voice/whisper_language.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using voice::resample_to_16k;

TEST(VoiceResample, WholeMultiplesAverageRuns) {
  const std::vector<float> in{1, 2, 3, 4, 5, 6, 7};
  // 48 kHz is three times 16 kHz: 1, 2, 3 average to 2 and 4, 5, 6 to 5. The leftover 7 is
  // averaged alone, so no input is lost. At 96 kHz the runs are six long, giving 3.5 and again 7.
  EXPECT_EQ(resample_to_16k(in, 48'000), (std::vector<float>{2, 5, 7}));
  EXPECT_EQ(resample_to_16k(in, 96'000), (std::vector<float>{3.5f, 7}));
  EXPECT_EQ(resample_to_16k(in, 16'000), in);
  EXPECT_TRUE(resample_to_16k({}, 48'000).empty());
}

TEST(VoiceResample, OtherRatesInterpolate) {
  // 8 kHz: twice as many, each odd one the mean of its neighbours, the last the last input.
  EXPECT_EQ(resample_to_16k(std::vector<float>{0, 2, 4}, 8'000),
            (std::vector<float>{0, 1, 2, 3, 4, 4}));
  std::vector<float> ramp(44'100);
  // Each value equals its own index, so an output value shows the input position it was read from.
  // At 44.1 kHz the step is 44,100 / 16,000 = 2.75625.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
  const auto out = resample_to_16k(ramp, 44'100);
  ASSERT_EQ(out.size(), 16'000u);
  EXPECT_FLOAT_EQ(out[1], 2.75625f);
  // The value is near 44,097, where neighbouring floats are about 0.004 apart, hence the
  // tolerance.
  EXPECT_NEAR(out[15'999], 15'999 * 2.75625, 0.01);
}

TEST(VoiceRecordingChecks, LengthAndSound) {
  // Puts a single negative sample into silence, so the check has to look at the absolute value and
  // cannot rely on an average.
  auto check = [](std::size_t n, float peak, std::uint32_t rate = 48'000) {
    voice::CapturedAudio audio{std::vector<float>(n, 0.0f), rate};
    if (n > 0) audio.samples[n / 2] = -peak;
    return voice::check_recording(audio);
  };
  const std::string short_text = "The recording was too short to transcribe.";
  // The limit is half a second, 24,000 samples at 48 kHz, and exactly that much is accepted.
  EXPECT_EQ(check(23'999, 0.5f).error(), short_text);
  EXPECT_TRUE(check(24'000, 0.5f));
  // A peak of exactly 0.0001 still counts as sound; the one below it does not.
  EXPECT_TRUE(check(24'000, 0.0001f));
  auto silent = check(24'000, 0.00009f);
  ASSERT_FALSE(silent);
  // Linux wording: the desktop's sound settings and its input device, no other system's menus.
  EXPECT_EQ(silent.error(),
            "No sound reached the app. Check that the microphone is not muted, in your desktop's "
            "sound settings under Input, and that it is the input device chosen there.");
  // Samples that are not numbers count as silence, so they give the same text.
  voice::CapturedAudio nan_only{std::vector<float>(24'000, std::nanf("")), 48'000};
  EXPECT_EQ(voice::check_recording(nan_only).error(), silent.error());
}

TEST(VoiceLanguage, CodesAndRefusals) {
  // The part before the first hyphen or underscore decides, in lower case; region and script are
  // ignored.
  for (auto [id, code] : {std::pair{"en-US", "en"},
                          {"EN_gb", "en"},
                          {"en", "en"},
                          {"pt-BR", "pt"},
                          {"zh-Hans-CN", "zh"},
                          {"SV", "sv"}}) {
    auto got = voice::whisper_language_code(id);
    ASSERT_TRUE(got) << id;
    EXPECT_EQ(*got, code) << id;
  }
  // A refused identifier is shown in quotes with its quotes, backslashes and control characters
  // escaped, so it cannot break up the message. "-en" is refused because nothing stands before its
  // hyphen.
  for (auto [id, shown] : {std::pair<std::string, std::string>{"fil-PH", "\"fil-PH\""},
                           {"", "\"\""},
                           {"-en", "\"-en\""},
                           {"x\"y\\z\t\n\r\x01", "\"x\\\"y\\\\z\\t\\n\\r\\u{1}\""}}) {
    auto got = voice::whisper_language_code(id);
    ASSERT_FALSE(got) << id;
    EXPECT_EQ(got.error(), "Voice input does not offer the language " + shown + ".");
  }
}

TEST(VoiceCleanTranscript, BracketsAndWhiteSpace) {
  // Bracketed parts go and runs of white space, Unicode spaces included, become one space. The two
  // kinds of bracket are not matched with each other: in "a [b (c] d) e" both openers need a
  // closer of either kind before text is kept again. A closer with no opener stays, while an
  // opener with no closer drops the rest.
  const std::pair<std::string, std::string> cases[] = {
      {" Hello.  [MUSIC] World (laughs) ", "Hello. World"},
      {"a ] b", "a ] b"},
      {"a [b (c] d) e", "a e"},
      {"keep [unclosed rest", "keep"},
      {"tab\tand\u00a0nbsp\u3000ideographic\n", "tab and nbsp ideographic"},
      {"", ""},
      {"(all gone)", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(voice::clean_transcript(in), out) << in;
}

// The cases fit one unit per 320 samples plus 64, limited to 1500: 80,000 / 320 + 64 = 314. At
// 460,000 samples the sum is already above 1500, so the limit applies before the full 30 s.
TEST(VoiceAudioCtx, InProportionToLength) {
  EXPECT_EQ(voice::whisper_audio_ctx(320), 65);
  EXPECT_EQ(voice::whisper_audio_ctx(80'000), 314);
  EXPECT_EQ(voice::whisper_audio_ctx(480'000), 1500);
  EXPECT_EQ(voice::whisper_audio_ctx(460'000), 1500);  // 28.75 s
  EXPECT_EQ(voice::whisper_audio_ctx(10'000'000), 1500);
}

TEST(VoiceDecodeThreads, BusyProcessorsFromLoadavg) {
  // The result is the larger of the one-minute average and the running count less one for the
  // reader itself: 3/312 gives 2, above the average of 0.40. A running count of 0 is refused, as
  // are a missing slash, a negative average and one that is not a number.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"0.00 0.01 0.05 1/312 4242\n", 0.0},   // only the reader runs
      {"0.40 0.30 0.20 3/312 4242\n", 2.0},   // two running now, the average lags
      {"16.52 9.10 4.00 2/900 77\n", 16.52},  // a busy minute, quiet this instant
      {"2.00 2.00 2.00 3/100 1", 2.0},       {"", std::nullopt},
      {"abc 0.1 0.1 1/2 3", std::nullopt},   {"0.1 0.1 0.1 12 3", std::nullopt},
      {"0.1 0.1 0.1 0/2 3", std::nullopt},   {"nan 0.1 0.1 1/2 3", std::nullopt},
      {"-1 0.1 0.1 1/2 3", std::nullopt},
  };
  for (const auto& [text, busy] : cases) EXPECT_EQ(voice::busy_processors(text), busy) << text;
}

TEST(VoiceDecodeThreads, OnePerIdleProcessor) {
  struct Case {
    int allowed, online;
    double busy;
    int threads;
  };
  // Busy processors are rounded up and taken from those online, and the result stays between 1 and
  // 8 and within the allowed number. So 2.5 busy of 8 leaves 5, and 5 busy of 8 leaves 3 even with
  // 4 allowed. Negative load counts as none, and an online count below the allowed one does not
  // lower the result.
  const Case cases[] = {
      {8, 8, 0.0, 8},  {8, 8, 0.3, 7},   {8, 8, 2.0, 6},   {8, 8, 2.5, 5}, {8, 8, 7.9, 1},
      {8, 8, 30.0, 1}, {16, 16, 0.0, 8}, {16, 16, 9.0, 7}, {2, 8, 0.0, 2}, {2, 8, 7.0, 1},
      {4, 8, 5.0, 3},  {1, 1, 0.0, 1},   {8, 8, -3.0, 8},  {3, 2, 0.0, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(voice::decode_threads_for(c.allowed, c.online, c.busy), c.threads)
        << c.allowed << " of " << c.online << ", busy " << c.busy;
  // The real value depends on the machine and its load at this moment, so only its range can be
  // tested.
  const int now = voice::whisper_thread_count();
  EXPECT_GE(now, 1);
  EXPECT_LE(now, voice::kMaxDecodeThreads);
}

class VoiceRecordStop : public ::testing::Test {
 protected:
  void SetUp() override {
    app.services.processor_features = std::make_shared<platform::FakeProcessorFeatures>();
    app.services.window_focus = std::make_shared<platform::WindowFocusFlag>(true);
    fs::create_directories(*voice::speech_models_dir());
    const auto model = *voice::speech_model_path();
    test::write_file(model, "");
    fs::resize_file(model, voice::SPEECH_MODEL_SIZE);
    add_voice_commands(table);
  }
  void TearDown() override { voice::cancel_recording(); }

  // Goes through the command table with JSON arguments, so the registration and the reading of the
  // argument are tested as well. The lookup is used unchecked and needs the commands that SetUp
  // added.
  Result<nlohmann::json> stop(const std::string& language) {
    return table.find("voice_record_stop")->body(app, Args(nlohmann::json{{"language", language}}));
  }

  test::TempDir home;
  test::ScopedEnv data_home{"XDG_DATA_HOME", home.path().c_str()};
  AppContext app;
  CommandTable table;
};

TEST_F(VoiceRecordStop, NothingRecording) {
  EXPECT_EQ(stop("en-US").error(), "Voice input is not recording.");
}

TEST_F(VoiceRecordStop, RefusedLanguageStopsTheRecordingFirst) {
  auto source =
      std::make_shared<platform::BufferAudioSource>(platform::BufferAudioSource::Script{});
  app.services.audio_source = source;
  ASSERT_TRUE(voice::start_recording(app));
  // The recording is stopped before the language is judged. Otherwise a refused language would
  // leave the microphone running, and the second stop below would not find the slot empty.
  auto answer = stop("fil-PH");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Voice input does not offer the language \"fil-PH\".");
  EXPECT_EQ(source->streams_running, 0);
  EXPECT_EQ(stop("en").error(), "Voice input is not recording.");
}

TEST_F(VoiceRecordStop, ShortRecordingIsReportedAfterTheStop) {
  auto source =
      std::make_shared<platform::BufferAudioSource>(platform::BufferAudioSource::Script{});
  app.services.audio_source = source;
  ASSERT_TRUE(voice::start_recording(app));
  // The script has no samples, so the recording is below the half second minimum. The stop has
  // still used it up, as the next call shows.
  EXPECT_EQ(stop("en").error(), "The recording was too short to transcribe.");
  EXPECT_EQ(stop("en").error(), "Voice input is not recording.");
}

}  // namespace
}  // namespace qm
