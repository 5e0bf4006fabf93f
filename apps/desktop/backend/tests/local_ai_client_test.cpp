/*
 * Checks the way of a local AI request from settings to answer: `local_ai_config` turns settings
 * into an address and model, `request_local_ai` posts the body and decides on retries, and
 * `run_local_stage` builds the split and judge steps on top. Most requests go to a small HTTP
 * server on a free loopback port, whose own threads share script and request log with the test
 * under a mutex. Waits between attempts are recorded instead of slept, so the retry tests need no
 * real pauses. The last test sends the commands as JSON through the whole harness.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ai/local_runtime/local_ai_client.h"
#include "ai/local_runtime/local_ai_config.h"
#include "ai/local_runtime/runtime_owner.h"
#include "ai/mod/local_stage.h"
#include "platform/fake/scripted_child_processes.h"
#include "platform/linux/posix_child_process.h"
#include "support/fake_lms.h"
#include "support/harness.h"
#include "support/raw_loopback_server.h"
#include "support/temp_dir.h"

namespace qm::ai {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// LM Studio's OpenAI-compatible server on 127.0.0.1: answers /v1/chat/completions with the
// scripted statuses in turn (then 200 with `answer` as the message content) and records
// every request.
class FakeLocalServer {
 public:
  FakeLocalServer() {
    server_.Get("/v1/models", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"object":"list","data":[{"id":"google/gemma-4-26b-a4b"}]})",
                      "application/json");
    });
    server_.Post(
        "/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
          // The handler runs on a thread of the server, so the log and the script are used under
          // the lock. What the reply needs is copied first, because the sleep below must not hold
          // up `script()` or `requests()`.
          std::unique_lock lock(mutex_);
          requests_.push_back(req);
          // The index counts requests since the server was created, and `script()` does not reset
          // it. After three requests the next index is 3, so a newly scripted `{503}` would be
          // passed over and answered with 200.
          const std::size_t index = requests_.size() - 1;
          const int status = index < statuses_.size() ? statuses_[index] : 200;
          const auto delay = delay_;
          std::string content = answer_by_ ? answer_by_(req.body) : answer_;
          lock.unlock();
          std::this_thread::sleep_for(delay);
          res.status = status;
          if (status != 200) {
            res.set_content(R"({"error":"busy"})", "application/json");
            return;
          }
          // The braces build `choices` as an array of one object. The content is put in as a JSON
          // string, so an answer that is itself JSON arrives escaped.
          res.set_content(json{{"choices", {{{"message", {{"content", content}}}}}}}.dump(),
                          "application/json");
        });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // A failed bind leaves no thread behind; `ok()` then reports false, and the test must check it
    // before using the address.
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop runs would leave it running forever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The listening call returns after `stop()`, so this order lets the join finish. A thread still
  // joinable at its destruction would end the whole process.
  ~FakeLocalServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  bool ok() const { return port_ > 0; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
  // The statuses apply by position from the server's first request onward, so a test that scripts
  // twice passes an empty list the second time, which means 200.
  void script(std::vector<int> statuses, std::string answer) {
    std::lock_guard lock(mutex_);
    statuses_ = std::move(statuses);
    answer_ = std::move(answer);
  }
  // The answer chosen by the request's body (calls may arrive in any order).
  void answer_by(std::function<std::string(const std::string&)> choose) {
    std::lock_guard lock(mutex_);
    answer_by_ = std::move(choose);
  }
  void delay(std::chrono::milliseconds d) {
    std::lock_guard lock(mutex_);
    delay_ = d;
  }
  std::vector<httplib::Request> requests() {
    std::lock_guard lock(mutex_);
    // Hands out a copy made under the lock, so the test can go through it while the server may
    // still be adding requests.
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
  std::vector<int> statuses_;
  // When set, this takes precedence over `answer_`.
  std::function<std::string(const std::string&)> answer_by_;
  std::string answer_ = R"({"items":[]})";
  std::chrono::milliseconds delay_{0};
};

// A port on 127.0.0.1 where nothing listens.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0 from the initialisation, which asks the system for a free one. `getsockname`
  // then tells which it was, and closing the socket leaves nothing listening there.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  // The address holds the port in network byte order, so it is turned back before use in a URL.
  return ntohs(address.sin_port);
}

LocalAiConfig config_for(const std::string& base_url) {
  // The address must be one that `local_ai_config` accepts, such as a loopback URL, because the
  // result is dereferenced without a check.
  return *local_ai_config(std::nullopt, base_url, std::string("manual"));
}

// Records the waits between attempts instead of sleeping.
struct Waits {
  std::vector<std::chrono::milliseconds> seen;
  LocalRequestLimits limits() {
    LocalRequestLimits l;
    // The callback keeps a pointer to this object, so the `Waits` must live until the request has
    // returned. Copies of the limits still record into the same list.
    l.wait = [this](std::chrono::milliseconds w) { seen.push_back(w); };
    return l;
  }
};

// The second item has no title, which lets the stage test see that the source text takes its
// place.
const char* kSplitAnswer =
    R"({"items":[{"sourceText":"buy milk tomorrow","title":"Buy milk"},{"sourceText":"call mom"}]})";

TEST(LocalAiConfig, SettingsBecomeOneCheckedConfiguration) {
  using O = std::optional<std::string>;
  struct Case {
    O model, url, mode;
    std::string answer;  // "model|url|mode" or the error text
  };
  const std::string point_here =
      "Local AI server URL must point to this computer, such as http://127.0.0.1:1234/v1.";
  const std::string plain =
      "Local AI server URL must be a plain address, such as http://127.0.0.1:1234/v1.";
  const Case cases[] = {
      {{}, {}, {}, "google/gemma-4-26b-a4b|http://127.0.0.1:1234/v1|lmstudio"},
      {" qwen/qwen3-8b ", "  ", "", "qwen/qwen3-8b|http://127.0.0.1:1234/v1|lmstudio"},
      {{},
       "http://LOCALHOST:1234/v1/",
       " manual ",
       "google/gemma-4-26b-a4b|http://127.0.0.1:1234/v1|manual"},
      {{}, "http://[::1]:1234", "Manual", "google/gemma-4-26b-a4b|http://[::1]:1234/v1|lmstudio"},
      {{},
       "http://127.0.0.1:8080/api//",
       "lmstudio",
       "google/gemma-4-26b-a4b|http://127.0.0.1:8080/api/v1|lmstudio"},
      {{},
       "https://localhost:1234/v1",
       {},
       "google/gemma-4-26b-a4b|https://127.0.0.1:1234/v1|lmstudio"},
      {{}, "http://192.168.1.20:1234/v1", {}, point_here},
      {{}, "http://127.0.0.1.example.com:1234/v1", {}, point_here},
      {{}, "http://user@127.0.0.1:1234/v1", {}, plain},
      {{}, "http://127.0.0.1:1234/v1?x=1", {}, plain},
      {{}, "http://127.0.0.1:1234/v1#top", {}, plain},
      {{}, "ftp://127.0.0.1:1234/v1", {}, "Local AI server URL must use http or https."},
  };
  for (const auto& c : cases) {
    const auto config = local_ai_config(c.model, c.url, c.mode);
    // Joining the three fields lets one comparison cover accepted settings and error texts alike.
    const std::string got =
        config ? config->model + "|" + config->base_url + "|" + config->runtime_mode
               : config.error();
    EXPECT_EQ(got, c.answer) << c.url.value_or("(none)");
  }
  const auto not_url = local_ai_config(std::nullopt, std::string("not a url"), std::nullopt);
  ASSERT_FALSE(not_url);
  EXPECT_TRUE(not_url.error().starts_with("Local AI server URL is invalid: ")) << not_url.error();
}

TEST(LocalAiClient, SendsTheGoldenBodiesOfEachRequest) {
  FakeLocalServer server;
  ASSERT_TRUE(server.ok());
  server.script({}, kSplitAnswer);
  const auto config = config_for(server.base_url());
  ASSERT_TRUE(request_local_ai(config, local_classification_request("sort this", true)));
  ASSERT_TRUE(request_local_ai(config, split_request("buy milk")));
  ASSERT_TRUE(request_local_ai(config, *judgement_request("1. buy milk", "Mon", "Wed")));
  const auto requests = server.requests();
  // The requests are sent one after another, so index 0 is the classification, 1 the split and 2
  // the judgement.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.get_header_value("Authorization"), "Bearer local");
    EXPECT_EQ(r.get_header_value("Content-Type"), "application/json");
  }
  const auto classify = json::parse(requests[0].body);
  // The classification sends no token limit, while the split and the judgement below start with
  // 3000 and 1500.
  EXPECT_FALSE(classify.contains("max_tokens"));
  EXPECT_EQ(classify["response_format"]["json_schema"]["name"], "quillmark_task_classification");
  // The keys stand in alphabetical order, so the token limit opens the body and the temperature
  // closes it. Comparing raw text rather than parsed JSON also catches a change in order or number
  // format, such as 0 for 0.0.
  EXPECT_TRUE(requests[1].body.starts_with(R"({"max_tokens":3000,"messages":[{"content":")"));
  EXPECT_TRUE(requests[2].body.starts_with(R"({"max_tokens":1500,"messages":[{"content":")"));
  const std::string tail = R"(],"model":"google/gemma-4-26b-a4b","reasoning_effort":"none",)"
                           R"("response_format":{"json_schema":{"name":")";
  for (const auto& r : requests) {
    // Within a message the content comes before the role, so this piece marks the end of the
    // system message and the start of the next one.
    EXPECT_NE(r.body.find(R"("role":"system"},{"content":")"), std::string::npos);
    EXPECT_NE(r.body.find(tail), std::string::npos) << r.body.substr(0, 300);
    EXPECT_TRUE(r.body.ends_with(R"(},"type":"json_schema"},"temperature":0.0})"));
  }
}

TEST(LocalAiClient, RetriesOnlyRefusedConnectionsAndBusyAnswers) {
  FakeLocalServer server;
  ASSERT_TRUE(server.ok());
  {
    Waits waits;
    // Two busy answers use up the script and the third attempt gets 200, so two waits are seen, 2
    // s and then 5 s.
    server.script({503, 503}, kSplitAnswer);
    const auto answer =
        request_local_ai(config_for(server.base_url()), split_request("x"), waits.limits());
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(*answer, kSplitAnswer);
    EXPECT_EQ(waits.seen, (std::vector<std::chrono::milliseconds>{2s, 5s}));
  }
  {
    FakeLocalServer missing;
    Waits waits;
    missing.script({404}, kSplitAnswer);
    EXPECT_EQ(request_local_ai(config_for(missing.base_url()), split_request("x"), waits.limits())
                  .error(),
              "Local AI (LM Studio) classification request failed (404 Not Found). The provider "
              "rejected the classification request. Try a shorter capture or update provider "
              "settings.");
    // A 404 would come back the same on a second try, so one request is sent and no wait is
    // recorded.
    EXPECT_EQ(missing.requests().size(), 1u);
    EXPECT_TRUE(waits.seen.empty());
  }
  {
    FakeLocalServer busy;
    Waits waits;
    // The script fills all three attempts. There is no fourth, and the error names the last
    // status, 502, not the first.
    busy.script({429, 500, 502}, kSplitAnswer);
    EXPECT_TRUE(request_local_ai(config_for(busy.base_url()), split_request("x"), waits.limits())
                    .error()
                    .starts_with("Local AI (LM Studio) classification request failed (502 "));
    EXPECT_EQ(busy.requests().size(), 3u);
  }
  {
    Waits waits;
    // A refused connection gets the same two waits as a busy answer, since a server that is still
    // starting may accept the next attempt. The error appears after the last one.
    const auto config = config_for("http://127.0.0.1:" + std::to_string(closed_port()) + "/v1");
    const auto refused = request_local_ai(config, split_request("x"), waits.limits());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with(
        "Cannot reach Local AI at " + config.base_url +
        ". Start LM Studio's local server or change the Local AI server URL. Details: "))
        << refused.error();
    EXPECT_EQ(waits.seen, (std::vector<std::chrono::milliseconds>{2s, 5s}));
  }
}

TEST(LocalAiClient, AnAuthenticationRefusalSaysWhatLmStudioNeeds) {
  for (const int status : {401, 403}) {
    // A fresh server per status is needed because a server counts its scripted statuses from its
    // first request.
    FakeLocalServer server;
    ASSERT_TRUE(server.ok());
    Waits waits;
    server.script({status}, kSplitAnswer);
    const auto answer =
        request_local_ai(config_for(server.base_url()), split_request("x"), waits.limits());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(),
              "Local AI (LM Studio) classification request failed (" +
                  std::string(status == 401 ? "401 Unauthorized" : "403 Forbidden") +
                  "). LM Studio's server asks for an API token, and Local AI does "
                  "not use one. Turn off \"Require Authentication\" in LM "
                  "Studio's server settings, then try again.");
    // Local AI has no saved key, so advice about checking one would send the user the wrong way.
    EXPECT_EQ(answer.error().find("saved API key"), std::string::npos);
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST(LocalAiClient, ATimedOutRequestIsNotRetried) {
  FakeLocalServer server;
  ASSERT_TRUE(server.ok());
  // The reply takes 700 ms and the limit below is 200 ms, so the client gives up while the server
  // is still at work.
  server.delay(700ms);
  Waits waits;
  auto limits = waits.limits();
  limits.per_request = 200ms;
  const auto answer = request_local_ai(config_for(server.base_url()), split_request("x"), limits);
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("Cannot reach Local AI at ")) << answer.error();
  // The error text is that of an unreachable server, but unlike a refused connection the timeout
  // leads to no second attempt, so no wait is recorded.
  EXPECT_TRUE(waits.seen.empty());
}

// Something else on LM Studio's port, such as an SSH server, is not taken for a bad address.
TEST(LocalAiClient, AnotherProgramOnThePortIsNamedAndNotRetried) {
  // The peer speaks an SSH greeting where an HTTP status line belongs. Connecting succeeds, so
  // this is neither a refused connection to be retried nor a busy answer.
  test::RawLoopbackServer other(test::RawLoopbackServer::Mode::Greet,
                                "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n");
  Waits waits;
  const auto config = config_for(other.url("http", "/v1"));
  const auto answer = request_local_ai(config, split_request("x"), waits.limits());
  ASSERT_FALSE(answer);
  // The details name host and port, because the remedy lies with whatever program holds that port
  // and not with the address itself.
  EXPECT_EQ(answer.error(), "Cannot reach Local AI at " + config.base_url +
                                ". Start LM Studio's local server or change the Local AI server "
                                "URL. Details: 127.0.0.1:" +
                                std::to_string(other.port()) +
                                " did not answer as a web service does. Another program may be "
                                "using that port.");
  EXPECT_TRUE(waits.seen.empty());
}

TEST(LocalAiClient, AnswerTextComesFromContentThenReasoning) {
  // A blank content falls through to `reasoning_content` or `reasoning`, and the text found there
  // is trimmed. A reply without choices has no text at all and gives the error.
  const std::pair<json, Result<std::string>> cases[] = {
      {{{"choices", {{{"message", {{"content", " "}, {"reasoning_content", " {\"a\":1} "}}}}}}},
       std::string(R"({"a":1})")},
      {{{"choices", {{{"message", {{"content", ""}, {"reasoning", " {\"b\":2} "}}}}}}},
       std::string(R"({"b":2})")},
      {{{"object", "chat.completion"}}, fail("Local AI did not return classification text.")},
  };
  for (const auto& [reply, expected] : cases) {
    httplib::Server server;
    server.Post("/v1/chat/completions", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(reply.dump(), "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(5ms);
    // The address is given without "/v1"; the configuration adds it, so the request reaches the
    // path registered above.
    EXPECT_EQ(request_local_ai(config_for("http://127.0.0.1:" + std::to_string(port)),
                               split_request("x")),
              expected);
    server.stop();
    thread.join();
  }
}

// The local server is reached directly even when the environment names a proxy.
TEST(LocalAiClient, NeverGoesThroughAProxy) {
  FakeLocalServer proxy;
  FakeLocalServer server;
  ASSERT_TRUE(proxy.ok() && server.ok());
  server.script({}, kSplitAnswer);
  const std::string proxy_url = "http://127.0.0.1:" + proxy.base_url().substr(17, 5);
  const std::string proxy_address = proxy.base_url().substr(0, proxy.base_url().size() - 3);
  test::ScopedEnv http_proxy("http_proxy", proxy_address.c_str());
  test::ScopedEnv all_proxy("ALL_PROXY", proxy_address.c_str());
  test::ScopedEnv no_proxy("no_proxy", nullptr);
  test::ScopedEnv no_proxy_upper("NO_PROXY", nullptr);
  ASSERT_TRUE(request_local_ai(config_for(server.base_url()), split_request("x")));
  // The proxy is a working server that logs what it gets, so an empty log shows the request was
  // not routed through it.
  EXPECT_TRUE(proxy.requests().empty());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(LocalStage, ChecksEveryInputBeforeStartingOrSendingAnything) {
  platform::ScriptedChildProcesses processes;
  LmsTool tool;
  tool.processes = &processes;
  // 51 lines, one more than the limit of 50.
  const std::string fifty_one = [] {
    std::string text;
    for (int i = 0; i < 51; ++i) text += "task " + std::to_string(i) + "\n";
    return text;
  }();
  // This is LM Studio's managed address, so a check that came too late would show up as a run of
  // the tool in `processes`.
  const LocalAiSettings managed{std::nullopt, std::string("http://127.0.0.1:1234/v1"),
                                std::nullopt};
  // Step names are matched exactly, so a capital letter or a leading blank makes them unknown, and
  // the message repeats them unchanged. The judge case leaves out today's date but gives the last
  // urgent day: both are needed.
  const std::pair<LocalStageArgs, std::string> cases[] = {
      {{"Split", "x", {}, {}, managed}, "Unknown Local AI step: Split"},
      {{" split", "x", {}, {}, managed}, "Unknown Local AI step:  split"},
      {{"", "x", {}, {}, managed}, "Unknown Local AI step: "},
      {{"classify", "x", {}, {}, {{}, std::string("http://10.0.0.2:1234"), {}}},
       "Local AI server URL must point to this computer, such as http://127.0.0.1:1234/v1."},
      {{"judge", "1. x", {}, std::string("Wed"), managed},
       "Sorting needs today's date and the last urgent day."},
      {{"split", fifty_one, {}, {}, managed}, "Classify at most 50 task lines at once."},
      {{"split", " \n ", {}, {}, managed}, "Enter at least one task to classify."},
  };
  for (const auto& [args, text] : cases) {
    const auto result = run_local_stage(args, tool);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), text);
  }
  // No process was started for any of the inputs, so the checks come before the runtime is made
  // ready.
  EXPECT_TRUE(processes.runs().empty());
}

TEST(LocalStage, SplitAndJudgeAnswerTheirListsAndClassificationItsText) {
  FakeLocalServer server;
  ASSERT_TRUE(server.ok());
  LmsTool tool;  // an unmanaged port: no tool run is needed
  const LocalAiSettings settings{std::string("qwen/qwen3-8b"), server.base_url(), std::nullopt};
  server.script({}, kSplitAnswer);
  const auto split =
      run_local_stage({"split", "buy milk tomorrow\ncall mom", {}, {}, settings}, tool);
  ASSERT_TRUE(split) << split.error();
  // The second task shows its source text as title because the model gave none. The judge list is
  // present but empty, so both steps answer in the same shape.
  EXPECT_EQ(to_json(*split).dump(),
            R"x({"provider":"local","label":"Local AI (LM Studio)","model":"qwen/qwen3-8b",)x"
            R"("tasks":[{"sourceText":"buy milk tomorrow","title":"Buy milk"},)"
            R"({"sourceText":"call mom","title":"call mom"}],"judgements":[]})");
  // Item 2 is judged twice with opposite values and item 1 not at all. Both judgements are passed
  // on, so the caller must expect repeated and absent ids.
  server.script({}, R"({"items":[{"id":2,"important":true,"urgent":false},)"
                    R"({"id":2,"important":false,"urgent":true}]})");
  const auto judge = run_local_stage(
      {"judge", "1. Buy milk\n2. call mom", std::string("Mon"), std::string("Wed"), settings},
      tool);
  ASSERT_TRUE(judge) << judge.error();
  EXPECT_TRUE(judge->tasks.empty());
  ASSERT_EQ(judge->judgements.size(), 2u);
  // The server still replies with the judgement list. Classification succeeds with it all the
  // same, so at this level the text is not checked against the schema.
  const auto answer = classify_with_local_model(settings, "sort", true, tool);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->model, "qwen/qwen3-8b");
}

// The harness runs both stages against the fake server; the address is not LM Studio's
// managed port, so the fake lms is never run.
TEST(LocalStage, QmCallRunsSplitThenJudge) {
  test::TempDir home;
  FakeLocalServer fake;
  FakeLocalServer* server = &fake;
  ASSERT_TRUE(server->ok());
  // The reply is chosen by the request's body, not by its turn: a limit of 3000 tokens marks the
  // split, the schema name marks the classification, and what is left is the judgement.
  server->answer_by([](const std::string& body) -> std::string {
    if (body.starts_with(R"({"max_tokens":3000,)")) return kSplitAnswer;
    if (body.find("quillmark_task_classification") != std::string::npos)
      return R"({"items":[{"title":"Buy milk","quadrant":2,"confidence":0.9,"reason":"r"}]})";
    return R"({"items":[{"id":1,"important":true,"urgent":true}]})";
  });
  // The fake sits where the tool is looked for in the home folder, so a wrongly started run would
  // land in its log.
  test::FakeLms lms(home.path() / ".lmstudio/bin/lms", home.path() / "lms-state");
  const auto call = [&](const json& args) {
    return json{{"cmd", "ai_local_stage"}, {"args", args}}.dump();
  };
  const json settings = {
      {"localModel", ""}, {"localBaseUrl", server->base_url()}, {"localRuntimeMode", "lmstudio"}};
  // Each command copies the common settings and adds its own fields, so the three AI calls reach
  // the same server.
  json split = settings;
  split.update({{"stage", "split"}, {"text", "buy milk tomorrow\ncall mom"}});
  json judge = settings;
  judge.update({{"stage", "judge"},
                {"text", "1. Buy milk"},
                {"today", "Monday, 14 December 2026"},
                {"urgentThrough", "Wednesday, 16 December 2026"}});
  json classify = settings;
  classify.update({{"provider", "Local"}, {"text", "buy milk"}, {"segmentation", "atomize"}});
  // Four calls go in and four lines come back in the same order: split, judge, stop, classify.
  const auto lines = test::run_qm_call(
      {call(split), call(judge), R"({"cmd":"ai_stop_local_runtime_if_owned","args":{}})",
       json{{"cmd", "ai_classify_tasks"}, {"args", classify}}.dump()},
      home.path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(json::parse(lines[3])["ok"]["items"][0]["quadrant"], 2) << lines[3];
  EXPECT_EQ(json::parse(lines[3])["ok"]["model"], "google/gemma-4-26b-a4b");
  EXPECT_EQ(json::parse(lines[0])["ok"]["tasks"].size(), 2u) << lines[0];
  EXPECT_EQ(json::parse(lines[1]),
            json::parse(R"x({"ok":{"provider":"local","label":"Local AI (LM Studio)","model":)x"
                        R"("google/gemma-4-26b-a4b","tasks":[],"judgements":[{"id":1,)"
                        R"("important":true,"urgent":true}]}})"));
  // No server was started for the earlier calls, so none is owned and the stop answers false.
  EXPECT_EQ(lines[2], R"({"ok":false})");
  // Split, judge and classify send one request each; the stop sends none.
  EXPECT_EQ(server->requests().size(), 3u);
  // The mode is "lmstudio", yet the tool stays unused, because the port decides whether a server
  // is managed.
  EXPECT_TRUE(lms.runs().empty());
}

}  // namespace
}  // namespace qm::ai
