/*
 * Covers the rules around the speech model that need no network and no real model: which hosts a
 * download may reach, how often progress is reported, when the model counts as installed and which
 * processors are accepted. The host, progress and processor tests pass all input as arguments. The
 * store tests steer the data folder through environment variables, which are set for the length of
 * one test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/fake_processor_features.h"
#include "support/temp_dir.h"
#include "voice/model_host_rule.h"
#include "voice/progress_throttle.h"
#include "voice/speech_model_pin.h"
#include "voice/speech_model_store.h"
#include "voice/voice_cpu.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
const std::string kModel = "https://huggingface.co/o/r/resolve/abc/ggml-small-q5_1.bin";

TEST(VoiceModelHost, AcceptsOnlyHttpsToTheModelHostOrTheDeliverySuffix) {
  const std::pair<const char*, bool> cases[] = {
      {"https://huggingface.co/other", true},
      {"https://HuggingFace.CO/other", true},
      {"https://cdn-lfs.hf.co/x", true},
      {"https://a.b.HF.co/x", true},
      {"http://cdn-lfs.hf.co/x", false},
      {"http://huggingface.co/x", false},
      {"https://evilhf.co/x", false},
      {"https://hf.co/x", false},
      {"https://cdn-lfs.hf.co.evil.com/x", false},
      {"https://huggingface.co@evil.com/x", false},
      {"https://example.org/x", false},
      {"ftp://cdn-lfs.hf.co/x", false},
      {"not a url", false},
  };
  for (const auto& [target, allowed] : cases)
    EXPECT_EQ(voice::is_allowed_model_host(target, kModel, ".hf.co"), allowed) << target;
}

TEST(VoiceModelHost, RedirectPolicyFollowsTwoAndRefusesTheThird) {
  const std::string next = "https://cdn-lfs.hf.co/x";
  // The first argument lists the addresses already requested: one entry means that the first
  // redirect is being judged, three entries the third.
  EXPECT_TRUE(voice::model_download_redirect_policy({kModel}, next, kModel, ".hf.co"));
  EXPECT_TRUE(voice::model_download_redirect_policy({kModel, next}, next, kModel, ".hf.co"));
  // The target is an allowed host, so only the number of redirects can be the reason for this
  // refusal.
  auto third = voice::model_download_redirect_policy({kModel, next, next}, next, kModel, ".hf.co");
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error(), "too many redirects");
  auto foreign =
      voice::model_download_redirect_policy({kModel}, "https://evilhf.co/x", kModel, ".hf.co");
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error(), "the download redirected to an unexpected host");
}

TEST(VoiceModelHost, ResolvesRelativeLocations) {
  // A location starting with a slash keeps the scheme and host and replaces path and query; a full
  // address replaces everything.
  EXPECT_EQ(voice::resolve_location("https://huggingface.co/a/b/c", "/d?x=1"),
            "https://huggingface.co/d?x=1");
  EXPECT_EQ(voice::resolve_location("https://huggingface.co/a/b/c", "https://cdn-lfs.hf.co/e"),
            "https://cdn-lfs.hf.co/e");
}

TEST(VoiceModelProgress, FirstAtOnceThenEvery250Ms) {
  using namespace std::chrono_literals;
  // Times are passed in, so the test needs no sleeping and cannot fail on a slow machine.
  const auto start = voice::ProgressThrottle::Clock::now();
  voice::ProgressThrottle throttle(start);
  EXPECT_TRUE(throttle.due(start));
  EXPECT_FALSE(throttle.due(start + 249ms));
  // The refused call at 249 ms did not restart the interval, or this one would be refused too. The
  // next interval counts from here: 260 ms is only 10 ms later, 600 ms is 350 ms later.
  EXPECT_TRUE(throttle.due(start + 250ms));
  EXPECT_FALSE(throttle.due(start + 260ms));
  EXPECT_TRUE(throttle.due(start + 600ms));
}

TEST(VoiceModelStore, InstalledOnlyAtThePinnedSize) {
  test::TempDir home;
  test::ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
  auto path = voice::speech_model_path();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "ggml-small-q5_1.bin");
  EXPECT_EQ(path->parent_path().filename(), "models");
  EXPECT_FALSE(*voice::speech_model_installed());
  fs::create_directories(path->parent_path());
  test::write_file(*path, "");
  // One byte short is not installed. At the full size a file of zeros is, so this answer rests on
  // the size and not on the content.
  fs::resize_file(*path, voice::SPEECH_MODEL_SIZE - 1);
  EXPECT_FALSE(*voice::speech_model_installed());
  fs::resize_file(*path, voice::SPEECH_MODEL_SIZE);
  auto state = voice::speech_model_status();
  ASSERT_TRUE(state);
  EXPECT_EQ(
      voice::to_json(*state).dump(),
      R"({"supported":true,"installed":true,"downloading":false,"received":0,"total":190085487})");
}

TEST(VoiceModelStore, PathErrorsAreTheDataFolderText) {
  // With both variables gone there is no folder to derive, and the store's error reaches the
  // caller of the status unchanged.
  test::ScopedEnv data("XDG_DATA_HOME", nullptr);
  test::ScopedEnv home("HOME", nullptr);
  auto state = voice::speech_model_status();
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error(), "find the app data folder: HOME is not set");
}

#ifdef QM_TEST_ENDPOINTS
TEST(VoiceModelStore, ReleasePinIsTheBuildSetting) {
  // Drops any pin that an earlier test in the same process may have set, so the build's own values
  // are compared.
  voice::reset_speech_model_pin_for_tests();
  const auto pin = voice::speech_model_pin();
  EXPECT_EQ(pin.url,
            "https://huggingface.co/ggerganov/whisper.cpp/resolve/"
            "5359861c739e955e79d9a303bcbc70fb988958b1/ggml-small-q5_1.bin");
  EXPECT_EQ(pin.sha256, "ae85e4a935d7a567bd102fe55afc16bb595bdb618e11b2fc7591bc08120411bb");
  EXPECT_EQ(pin.cdn_suffix, ".hf.co");
  // The same number appears as the total in the status JSON tested above; a change of model has to
  // update both.
  EXPECT_EQ(pin.size, 190'085'487u);
}
#endif

TEST(VoiceCpu, NeedsAllFourExtensions) {
  const std::string refused =
      "Voice input needs a processor with AVX2, FMA, F16C and BMI2 instructions, which this "
      "computer's processor does not have.";
  platform::FakeProcessorFeatures cpu;
  EXPECT_TRUE(voice::check_voice_cpu(&cpu));
  // Each round starts from a fake with all four features and clears a single one through a pointer
  // to member, so each flag is shown to be required by itself.
  for (bool platform::CpuFeatures::*flag :
       {&platform::CpuFeatures::avx2, &platform::CpuFeatures::fma, &platform::CpuFeatures::f16c,
        &platform::CpuFeatures::bmi2}) {
    platform::FakeProcessorFeatures missing;
    missing.value.*flag = false;
    EXPECT_EQ(voice::check_voice_cpu(&missing).error(), refused);
  }
  // Without a source of processor features the answer is a refusal, not a pass.
  EXPECT_EQ(voice::check_voice_cpu(nullptr).error(), refused);
}

}  // namespace
}  // namespace qm
