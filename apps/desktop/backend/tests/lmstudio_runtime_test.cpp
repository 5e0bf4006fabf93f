/*
 * Checks how the app drives LM Studio through its `lms` command-line tool: probe the server, start
 * it, find the model, load it, and stop the server again. A fake tool answers from files in a
 * state folder and logs its arguments, so the tests can compare the exact sequence of commands.
 * Whether the app owns the running server is a single process-wide flag, which starting sets and
 * stopping reads. The last tests cover the matching of model keys on plain JSON, with no process
 * involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/local_runtime/lms_tool.h"
#include "ai/local_runtime/lmstudio_runtime.h"
#include "ai/local_runtime/model_keys.h"
#include "ai/local_runtime/runtime_owner.h"
#include "platform/linux/posix_child_process.h"
#include "support/fake_lms.h"
#include "support/temp_dir.h"

namespace qm::ai {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUrl = "http://127.0.0.1:1234/v1";
constexpr const char* kModel = "google/gemma-4-26b-a4b";
// The fake logs a run with its arguments in brackets, so a wrongly split or joined argument shows
// in the comparison. The installed key serves both as identifier and as the model to load.
const std::string kLoad =
    "[load][--identifier][google/gemma-4-26b-a4b][-y][--ttl][300][google/gemma-4-26b-a4b]";
const std::string kStatus = "[server][status][--json][--quiet]";
const std::string kStart = "[server][start][--port][1234]";

// The fake tool in $HOME/.lmstudio/bin, an empty folder as PATH.
class LmStudioRuntimeTest : public ::testing::Test {
 protected:
  // PATH names a folder without an `lms`, so a real LM Studio on the test machine cannot be picked
  // up by accident.
  LmStudioRuntimeTest()
      : path_("PATH", (dir_.path() / "empty-path").c_str()),
        lms_(home() / ".lmstudio/bin/lms", dir_.path() / "state") {
    // The flag is process-wide, so it is cleared before and after a test; a leftover true would
    // let a later stop act on a server that test never started.
    set_local_runtime_owned(false);
    tool_.processes = &processes_;
    tool_.home = home();
    tool_.output_wait = 300ms;
  }
  ~LmStudioRuntimeTest() override { set_local_runtime_owned(false); }

  std::filesystem::path home() const { return dir_.path() / "home"; }

  // Declaration order matters: `path_` and `lms_` build their paths from `dir_`, and `tool_`
  // points at `processes_`, so each comes after what it uses and is destroyed before it.
  test::TempDir dir_;
  test::ScopedEnv path_;
  test::FakeLms lms_;
  platform::PosixChildProcesses processes_;
  LmsTool tool_;
};

TEST_F(LmStudioRuntimeTest, StoppedServerIsStartedAndOwnedAndTheRightModelLoaded) {
  lms_.set_installed(test::installed_listing_with_decoys());
  // The identifier is another model, and the path merely begins with the wanted key and goes on
  // with "-x". Neither counts as loaded, so a load must follow.
  lms_.set_loaded(R"([{"identifier": "google/gemma-4-e4b", "path": "google/gemma-4-26b-a4b-x"}])");
  // `localhost` is accepted as a managed address, and the key with capitals and a backslash is
  // matched as `google/gemma-4-26b-a4b`, the spelling that the load command then uses.
  const auto ready =
      ensure_lmstudio_ready(tool_, "http://localhost:1234/v1", "Google\\Gemma-4-26B-A4B");
  ASSERT_TRUE(ready) << ready.error();
  EXPECT_EQ(lms_.runs(),
            (std::vector<std::string>{kStatus, kStart, "[ls][--json]", "[ps][--json]", kLoad}));
  EXPECT_TRUE(local_runtime_owned());
  EXPECT_TRUE(lms_.running());
}

// A probe that fails or says nothing readable starts the server without owning it, also when
// a descendant of the tool keeps its output open.
TEST_F(LmStudioRuntimeTest, UnknownStatusStartsWithoutOwning) {
  // The four probes are a failing exit code, text that is not JSON, JSON whose `running` is a
  // string instead of a boolean, and output that stays open.
  const std::vector<std::pair<std::string, std::string>> probes = {{"exit", "1"},
                                                                   {"out", "LM Studio is starting"},
                                                                   {"out", R"({"running":"yes"})"},
                                                                   {"hold", "1"}};
  for (const auto& [what, value] : probes) {
    // The start in the previous round left the fake running, so it is put back to stopped.
    lms_.set_stopped();
    lms_.set("server-status", what, value);
    lms_.set_installed(R"([{"modelKey": "google/gemma-4-26b-a4b"}])");
    lms_.set_loaded(R"([{"identifier": "google/gemma-4-26b-a4b@q4_k_m"}])");
    ASSERT_TRUE(ensure_lmstudio_ready(tool_, kUrl, kModel)) << what;
    EXPECT_EQ(lms_.runs().back(), "[ps][--json]") << "an @variant of the model counts as loaded";
    // After an unreadable probe the server may have been up already. Claiming it would let a later
    // stop shut down a server the app did not start.
    EXPECT_FALSE(local_runtime_owned()) << what;
    // The scripted status lives in a file of the state folder; left there, it would mix with the
    // next probe.
    std::filesystem::remove(dir_.path() / "state" / ("server-status." + what));
  }
}

TEST_F(LmStudioRuntimeTest, ServerOnAnotherPortIsReportedAndNothingStarted) {
  lms_.set_running(1235);
  EXPECT_EQ(ensure_lmstudio_ready(tool_, kUrl, kModel).error(),
            "LM Studio is already running on port 1235, but Quillmark AI is configured for port "
            "1234.");
  // The status answer alone settles it: there is no start on port 1234 beside the server on 1235,
  // and no look at the models.
  EXPECT_EQ(lms_.runs(), std::vector<std::string>{kStatus});
}

// A managed address is plain http on this computer with port 1234 written out. The six addresses
// miss that by scheme, port, absent port, network host, named host, or by not being a URL. They
// succeed without a tool run, since there is nothing here to prepare.
TEST_F(LmStudioRuntimeTest, UnmanagedAddressesRunNoTool) {
  for (const char* url :
       {"https://127.0.0.1:1234/v1", "http://127.0.0.1:1235/v1", "http://127.0.0.1/v1",
        "http://192.168.1.20:1234/v1", "http://lmstudio.example:1234/v1", "not a url"}) {
    EXPECT_TRUE(ensure_lmstudio_ready(tool_, url, kModel)) << url;
  }
  EXPECT_TRUE(lms_.runs().empty());
}

// The IPv6 loopback address counts as managed too. A running server skips the start and a loaded
// model skips the load, but both model lists are still read to find that out.
TEST_F(LmStudioRuntimeTest, RunningServerWithTheModelLoadedStartsAndLoadsNothing) {
  lms_.set_running(1234);
  lms_.set_installed(test::installed_listing_with_decoys());
  lms_.set_loaded(R"([{"identifier": "google/gemma-4-26b-a4b", "type": "llm"}])");
  ASSERT_TRUE(ensure_lmstudio_ready(tool_, "http://[::1]:1234/v1", kModel));
  EXPECT_EQ(lms_.runs(), (std::vector<std::string>{kStatus, "[ls][--json]", "[ps][--json]"}));
  EXPECT_FALSE(local_runtime_owned());
}

TEST_F(LmStudioRuntimeTest, AModelThatIsNotInstalledIsReportedWithoutListingLoadedOnes) {
  lms_.set_running(1234);
  // JSON without a single string and text that is no JSON at all end alike: no installed model is
  // found.
  for (const char* listing : {R"({"models": [1, true, null]})", "no json at all"}) {
    lms_.set_installed(listing);
    // The message repeats the name as the user wrote it, not the lower-case form used for
    // matching, so that it can be copied into the command.
    EXPECT_EQ(ensure_lmstudio_ready(tool_, kUrl, "Qwen/Qwen3-8B").error(),
              "The selected local model 'Qwen/Qwen3-8B' is not installed in LM Studio. Install it "
              "in LM Studio or run `lms get Qwen/Qwen3-8B`, then retry. Quillmark AI will not "
              "download models automatically.");
  }
  for (const auto& run : lms_.runs()) EXPECT_NE(run, "[ps][--json]");
}

TEST_F(LmStudioRuntimeTest, ALoadPastItsLimitIsKilledAndNamedByItsFirstArgument) {
  lms_.set_running(1234);
  lms_.set_installed(test::installed_listing_with_decoys());
  lms_.set("load", "delay", "20");
  // The scripted delay of 20 is far beyond this limit of 1 second, so the limit ends the run. The
  // message names `lms load` without the remaining arguments.
  tool_.limits.load = 1s;
  EXPECT_EQ(ensure_lmstudio_ready(tool_, kUrl, kModel).error(),
            "LM Studio CLI (`lms load`) did not finish within 1 seconds, so it was stopped. Open "
            "LM Studio to check it, then retry Local AI.");
}

TEST_F(LmStudioRuntimeTest, AFailedCommandReportsItsErrorOutputCutAt260Characters) {
  lms_.set_running(1234);
  // 259 letters and one "é" make 260 characters but 261 bytes. The cut counts characters, so the
  // two-byte "é" stays whole and the 40 letters behind it go.
  const std::string long_error = std::string(259, 'e') + "\xC3\xA9" + std::string(40, 'x');
  // Error output comes first, trimmed. If it is blank, the standard output is used instead, and if
  // both are empty the message ends in a full stop without details.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"  " + long_error + "\n", "ignored",
       "LM Studio CLI command failed: " + std::string(259, 'e') + "\xC3\xA9"},
      {" \n", " listing failed \n", "LM Studio CLI command failed: listing failed"},
      {"", "", "LM Studio CLI command failed."},
  };
  lms_.set("ls", "exit", "3");
  for (const auto& [err, out, text] : cases) {
    lms_.set("ls", "err", err);
    lms_.set("ls", "out", out);
    EXPECT_EQ(ensure_lmstudio_ready(tool_, kUrl, kModel).error(), text);
  }
}

TEST_F(LmStudioRuntimeTest, TheToolIsFoundInHomeFoldersBeforePath) {
  const auto path_dir = dir_.path() / "bin";
  // Takes the place of the fixture's empty PATH until this test ends.
  test::ScopedEnv path("PATH", (path_dir.string() + ":/usr/bin:/bin").c_str());
  const auto lmstudio = home() / ".lmstudio/bin/lms";
  const auto cache = home() / ".cache/lm-studio/bin/lms";
  test::FakeLms on_path(path_dir / "lms", dir_.path() / "path-state");
  test::FakeLms in_cache(cache, dir_.path() / "cache-state");
  // The search order is `.lmstudio`, then `.cache`, then the bare name, which leaves the lookup to
  // PATH when the process starts. Removing one copy at a time uncovers the next.
  EXPECT_EQ(find_lms(home()), lmstudio.string());
  std::filesystem::remove(lmstudio);
  EXPECT_EQ(find_lms(home()), cache.string());
  // The copy in the cache folder still exists, but without a home folder there is nowhere to look
  // for it.
  EXPECT_EQ(find_lms(std::nullopt), "lms");
  std::filesystem::remove(cache);
  EXPECT_EQ(find_lms(home()), "lms");
  // Proves that the bare name really resolves: the copy in the PATH folder logs the run.
  ASSERT_TRUE(run_lms(tool_, {"ps", "--json"}, 5s));
  EXPECT_EQ(on_path.runs(), std::vector<std::string>{"[ps][--json]"});
}

TEST_F(LmStudioRuntimeTest, AMissingToolGetsTheInstallText) {
  std::filesystem::remove(home() / ".lmstudio/bin/lms");
  EXPECT_EQ(run_lms(tool_, {"server", "status"}, 5s).error(),
            "LM Studio CLI (`lms`) was not found. Install LM Studio and open it once to "
            "initialize the CLI, then retry Local AI.");
  EXPECT_EQ(stop_local_runtime_if_owned(tool_), false) << "nothing owned, nothing run";
}

TEST_F(LmStudioRuntimeTest, LargeOutputIsReadWhole) {
  // Ten megabytes are far more than a pipe holds. A reader that waited for the tool to exit before
  // reading would block it for good.
  lms_.set("ps", "out", std::string(10 * 1024 * 1024, 'p'));
  const auto output = run_lms(tool_, {"ps", "--json"}, 10s);
  ASSERT_TRUE(output);
  EXPECT_EQ(output->out.size(), 10u * 1024 * 1024);
}

TEST_F(LmStudioRuntimeTest, StopsOnlyAServerItOwnsAndStillRunsOn1234) {
  struct Case {
    bool owned;
    int port;  // 0: stopped
    bool stop_fails;
    Result<bool> answer;
    bool owned_after;
    std::size_t runs;
  };
  const std::string stop_error = "LM Studio CLI command failed: cannot stop";
  // Without ownership no command runs. A server that is stopped or on port 1235 costs one status
  // probe, and ownership is dropped. On port 1234 the probe is followed by the stop, two runs in
  // total. If that stop fails, ownership stays, so a later call can try again.
  const Case cases[] = {
      {false, 1234, false, false, false, 0},         {true, 0, false, false, false, 1},
      {true, 1235, false, false, false, 1},          {true, 1234, false, true, false, 2},
      {true, 1234, true, fail(stop_error), true, 2},
  };
  for (const auto& c : cases) {
    // The log grows from run to run, so it is deleted to let `runs` count this case alone.
    std::filesystem::remove(dir_.path() / "state" / "runs.log");
    set_local_runtime_owned(c.owned);
    if (c.port)
      lms_.set_running(c.port);
    else
      lms_.set_stopped();
    if (c.stop_fails) {
      lms_.set("server-stop", "exit", "1");
      lms_.set("server-stop", "err", "cannot stop");
    }
    EXPECT_EQ(stop_local_runtime_if_owned(tool_), c.answer);
    EXPECT_EQ(local_runtime_owned(), c.owned_after);
    EXPECT_EQ(lms_.runs().size(), c.runs);
    if (c.runs == 2) {
      EXPECT_EQ(lms_.runs().back(), "[server][stop]");
    }
  }
}

TEST(LocalModelKeys, NormalisesAndCollectsStringsInMemberOrder) {
  EXPECT_EQ(normalize_model_key("  Google\\Gemma-4\t"), "google/gemma-4");
  std::vector<std::string> strings{"kept"};
  // The parsed object keeps its members sorted by name, so "a" is visited before "b" and "y" comes
  // before "x". Strings are trimmed; blanks, the repeated "kept", the number and the null add
  // nothing.
  collect_json_strings(
      nlohmann::json::parse(R"({"b": [" x ", "kept", 3, null], "a": {"z": "y", "c": " "}})"),
      strings);
  EXPECT_EQ(strings, (std::vector<std::string>{"kept", "y", "x"}));
}

TEST(LocalModelKeys, ExactKeysWinOverContainmentAndOnlyModelKeysMayContain) {
  const auto listing = nlohmann::json::parse(test::installed_listing_with_decoys());
  // After exact equality, containment counts in both directions: "gemma-4-26b-a4b" lies within the
  // installed key, and the installed key lies within the name ending in "-gguf". The "acme/" name
  // shares the middle part, but neither string contains the other, so nothing is found.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"google/gemma-4-26b-a4b", "google/gemma-4-26b-a4b"},
      {"GOOGLE/GEMMA-4-26B-A4B ", "google/gemma-4-26b-a4b"},
      {"gemma-4-26b-a4b", "google/gemma-4-26b-a4b"},
      {"google/gemma-4-26b-a4b-gguf", "google/gemma-4-26b-a4b"},
      {"nomic-embed", "text-embedding-nomic-embed-text-v1.5"},
      {"acme/gemma-4-26b-a4b-q8", std::nullopt},
  };
  for (const auto& [wanted, found] : cases)
    EXPECT_EQ(find_installed_model(listing, wanted), found) << wanted;
  const auto variants = nlohmann::json::parse(R"([{"modelKey": "google/gemma-4-26b-a4b@q8_0"}])");
  EXPECT_EQ(find_installed_model(variants, "google/gemma-4-26b-a4b"),
            "google/gemma-4-26b-a4b@q8_0");
  EXPECT_TRUE(is_model_loaded(variants, "Google/Gemma-4-26B-A4B"));
  // The check for a loaded model is stricter than the search for an installed one: an "@q8_0"
  // variant counts as the model, while a key that goes on with "-q8" is a different one.
  EXPECT_FALSE(is_model_loaded(nlohmann::json::parse(R"(["google/gemma-4-26b-a4b-q8"])"),
                               "google/gemma-4-26b-a4b"));
}

}  // namespace
}  // namespace qm::ai
