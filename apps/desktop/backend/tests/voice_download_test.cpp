/*
 * Runs the speech model download from request to installed file against a fake model host,
 * covering redirects, size and digest checks, progress events, removal and a killed process. The
 * fixture gives each test its own data folder and pins a small generated body in place of the real
 * model. Bytes go to a .part file next to the final name, and the model counts as installed only
 * once the download has been checked. The pin and the download counters are shared by the whole
 * process, so a test has to finish its download and reset the pin before the next one starts.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "base/app_dirs.h"
#include "base/http_client.h"
#include "platform/app_context.h"
#include "platform/fake/fake_processor_features.h"
#include "support/fake_model_host.h"
#include "support/model_body.h"
#include "support/temp_dir.h"
#include "voice/model_download.h"
#include "voice/speech_model_pin.h"
#include "voice/speech_model_store.h"
#include "voice/voice_state.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using voice::SPEECH_MODEL_SIZE;

// Small enough to serve quickly, yet it has to stay above 262144 bytes, the highest gate used
// below. With a shorter body the loops that wait for the gate might never end.
constexpr std::uint64_t kSmallSize = 300'000;
// The redirect tables use the path part of this address as their first key, and the fixture's file
// names repeat its last segment; change them together.
const std::string kModelUrl = "https://huggingface.co/m/resolve/rev/ggml-small-q5_1.bin";
const std::string kTooLarge = "The speech model download is larger than expected.";
const std::string kMismatch = "The downloaded speech model did not match the expected file.";
const std::string kUnexpectedHost =
    "download the speech model: the download redirected to an unexpected host";

// The model host with the small generated body.
struct ModelHost : test::FakeModelHost {
  ModelHost() { body_size = kSmallSize; }
};

// Member order matters: data_home reads home.path() while it is constructed, so home has to be
// declared first, and it is destroyed after the variable has been restored.
class VoiceDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fake answers the processor query, so the outcome does not depend on the CPU running the
    // tests.
    app.services.processor_features = std::make_shared<platform::FakeProcessorFeatures>();
    app.emit = [this](std::string_view name, const nlohmann::json& payload) {
      // Some tests run the download on a second thread, and emit may then be called from there.
      std::lock_guard lock(events_mutex);
      if (name == "voice-model-progress") events.push_back(payload);
    };
    pin(kSmallSize, test::model_body_sha256(kSmallSize));
  }
  // The pin outlives the fixture, so without this reset a test's small size and digest would carry
  // over to whatever runs next.
  void TearDown() override { voice::reset_speech_model_pin_for_tests(); }

  void pin(std::uint64_t size, std::string sha256) {
    // The leading dot in the host suffix matters: cdn-lfs.hf.co ends with .hf.co, while evilhf.co
    // does not and is refused.
    voice::set_speech_model_pin_for_tests({kModelUrl, std::move(sha256), ".hf.co", size});
  }
  fs::path models() const { return *voice::speech_models_dir(); }
  fs::path model() const { return models() / "ggml-small-q5_1.bin"; }
  fs::path part() const { return models() / "ggml-small-q5_1.bin.part"; }

  test::TempDir home;
  test::ScopedEnv data_home{"XDG_DATA_HOME", (home.path() / "data").c_str()};
  AppContext app;
  std::mutex events_mutex;
  std::vector<nlohmann::json> events;
};

TEST_F(VoiceDownload, FullSizeDownloadStreamsWithProgressAndInstalls) {
  ModelHost host;
  // Both the served body and the pin move to the real size; changing just one would fail the size
  // or digest check.
  host.body_size = SPEECH_MODEL_SIZE;
  pin(SPEECH_MODEL_SIZE, test::model_body_sha256(SPEECH_MODEL_SIZE));
  auto state = voice::download_speech_model(app);
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(
      voice::to_json(*state).dump(),
      R"({"supported":true,"installed":true,"downloading":false,"received":190085487,"total":190085487})");
  EXPECT_EQ(fs::file_size(model()), SPEECH_MODEL_SIZE);
  EXPECT_FALSE(fs::exists(part()));
  ASSERT_GE(events.size(), 2u);
  EXPECT_GT(events.front()[0].get<std::uint64_t>(), 0u);
  // Each event is a pair of bytes received and total, and the last one has to report completion.
  // Neighbouring events may repeat a value but never go back.
  EXPECT_EQ(events.back(), nlohmann::json::array({SPEECH_MODEL_SIZE, SPEECH_MODEL_SIZE}));
  for (std::size_t i = 1; i < events.size(); ++i)
    EXPECT_LE(events[i - 1][0].get<std::uint64_t>(), events[i][0].get<std::uint64_t>());
}

TEST_F(VoiceDownload, SizeAndDigestChecks) {
  struct Case {
    std::uint64_t served;
    bool wrong_digest;
    std::string error;
  };
  // One byte too many gets its own error. A body that is too short, by one byte or by nearly all,
  // gives the same text as a wrong digest at the right size.
  const Case cases[] = {{kSmallSize + 1, false, kTooLarge},
                        {kSmallSize - 1, false, kMismatch},
                        {kSmallSize, true, kMismatch},
                        {100, false, kMismatch}};
  for (const auto& c : cases) {
    ModelHost host;
    host.body_size = c.served;
    pin(kSmallSize, c.wrong_digest ? std::string(64, '0') : test::model_body_sha256(kSmallSize));
    auto state = voice::download_speech_model(app);
    ASSERT_FALSE(state) << c.served;
    EXPECT_EQ(state.error(), c.error);
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_FALSE(fs::exists(model()));
    // The flag has to drop on failure too, or the next round would be turned away as already
    // downloading.
    EXPECT_FALSE(voice::DOWNLOAD_IN_PROGRESS);
  }
}

TEST_F(VoiceDownload, FollowsTwoRedirectsToDeliveryHosts) {
  ModelHost host;
  host.redirects["/m/resolve/rev/ggml-small-q5_1.bin"] = "https://cdn-lfs.hf.co/hop";
  host.redirects["/hop"] = "https://cdn2.hf.co/final";
  auto state = voice::download_speech_model(app);
  ASSERT_TRUE(state) << state.error();
  EXPECT_TRUE(state->installed);
  // The first address plus two hops; a third hop is refused in the next test.
  EXPECT_EQ(host.requests, 3);
}

TEST_F(VoiceDownload, RefusesAThirdRedirectAndForeignTargets) {
  struct Case {
    std::map<std::string, std::string> redirects;
    std::string error;
  };
  // The http case names an accepted host, so there it is the scheme alone that causes the refusal.
  const Case cases[] = {
      {{{"/m/resolve/rev/ggml-small-q5_1.bin", "https://cdn-lfs.hf.co/a"},
        {"/a", "https://cdn2.hf.co/b"},
        {"/b", "https://cdn3.hf.co/final"}},
       "download the speech model: too many redirects"},
      {{{"/m/resolve/rev/ggml-small-q5_1.bin", "http://cdn-lfs.hf.co/final"}}, kUnexpectedHost},
      {{{"/m/resolve/rev/ggml-small-q5_1.bin", "https://example.org/final"}}, kUnexpectedHost},
      {{{"/m/resolve/rev/ggml-small-q5_1.bin", "https://evilhf.co/final"}}, kUnexpectedHost},
  };
  for (const auto& c : cases) {
    ModelHost host;
    host.redirects = c.redirects;
    auto state = voice::download_speech_model(app);
    ASSERT_FALSE(state);
    EXPECT_EQ(state.error(), c.error);
    // A refused redirect must leave nothing on disk, not even the models folder.
    EXPECT_FALSE(fs::exists(models()));
  }
}

TEST_F(VoiceDownload, ErrorStatusCreatesNeitherFolderNorPart) {
  ModelHost host;
  host.status = 404;
  auto state = voice::download_speech_model(app);
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error(), "download the speech model: the server answered with HTTP status 404");
  EXPECT_FALSE(fs::exists(models()));
}

TEST_F(VoiceDownload, TheFirstPieceIsOnDiskBeforeTheRestArrives) {
  ModelHost host;
  host.piece_size = 1000;
  host.gate.after = 1;  // the first piece goes out, the rest waits
  auto download =
      std::async(std::launch::async, [this] { return voice::download_speech_model(app); });
  // Polls for up to 10 seconds, 1000 rounds of 10 ms, because the download runs on its own thread.
  // If the time runs out, the check below reports it.
  for (int i = 0; i < 1000 && voice::DOWNLOAD_RECEIVED < 1000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(voice::DOWNLOAD_RECEIVED, 1000u);
  ASSERT_TRUE(fs::exists(part()));
  EXPECT_EQ(fs::file_size(part()), 1000u);
  // Open the gate before get(): the other way round, the test would wait for a download that is
  // itself waiting for the gate.
  host.gate.release();
  auto state = download.get();
  ASSERT_TRUE(state) << state.error();
  EXPECT_TRUE(state->installed);
}

TEST_F(VoiceDownload, InstalledModelAnswersWithoutARequest) {
  ModelHost host;
  fs::create_directories(models());
  test::write_file(model(), "");
  // Grows the empty file to the pinned length with zero bytes, which gives an installed model
  // without serving a body.
  fs::resize_file(model(), kSmallSize);
  auto state = voice::download_speech_model(app);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->installed);
  EXPECT_EQ(host.requests, 0);
}

TEST_F(VoiceDownload, SecondDownloadAndRemovalAreBusyWhileTheFirstRuns) {
  ModelHost host;
  // Holds the first download after 131072 of its 300000 bytes, so the calls below are sure to meet
  // it while it runs.
  host.gate.after = 128 * 1024;
  auto first = std::async(std::launch::async, [this] { return voice::download_speech_model(app); });
  while (!host.gate.reached) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // Called on the test's own thread: it has to return an error at once, since waiting for the
  // first download would hang with the gate still closed.
  auto second = voice::download_speech_model(app);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "The speech model is already downloading.");
  auto removed = voice::remove_speech_model();
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), "Voice input is busy; try again when it has finished.");
  auto during = voice::speech_model_status();
  EXPECT_TRUE(during->downloading);

  host.gate.release();
  auto done = first.get();
  ASSERT_TRUE(done) << done.error();
  EXPECT_TRUE(done->installed);
  EXPECT_FALSE(done->downloading);
}

TEST_F(VoiceDownload, RemovalDeletesOnlyTheModel) {
  fs::create_directories(models());
  // Five bytes are not a complete model, yet removal deletes the file all the same. The part file
  // has to survive.
  test::write_file(model(), "model");
  test::write_file(part(), "left over");
  auto state = voice::remove_speech_model();
  ASSERT_TRUE(state) << state.error();
  EXPECT_FALSE(state->installed);
  EXPECT_FALSE(fs::exists(model()));
  EXPECT_TRUE(fs::exists(part()));
  EXPECT_TRUE(voice::remove_speech_model());  // nothing to remove is no error
}

TEST_F(VoiceDownload, KilledDownloadLeavesNoInstalledModel) {
  ModelHost host;
  host.gate.after = 256 * 1024;
  // The child downloads while the host keeps serving from the parent. Its progress flags change
  // only in its own copy of memory, so the parent can start a download later without being told
  // that one is running.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    (void)voice::download_speech_model(app);
    // Leaves without running the parent's destructors or the rest of the test run in the child.
    _exit(0);
  }
  while (!host.gate.reached) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  while (!fs::exists(part())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The host may have sent bytes that the child has not written yet, hence the second wait for the
  // part file. SIGKILL gives the child no chance to clean up.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Once this returns the child is gone and can no longer touch the files checked below.
  waitpid(child, &status, 0);
  // The retry uses the same host and would stall at a closed gate.
  host.gate.release();
  EXPECT_FALSE(*voice::speech_model_installed());
  EXPECT_FALSE(fs::exists(model()));
  // The next download starts over and installs the model.
  auto state = voice::download_speech_model(app);
  ASSERT_TRUE(state) << state.error();
  EXPECT_TRUE(state->installed);
}

}  // namespace
}  // namespace qm
