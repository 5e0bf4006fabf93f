// Test helper: the loopback peers a test build talks to instead of the real hosts (cloud
// providers, the hosted account and gateway, Local AI's server and `lms`, the speech-model
// host with the tiny test model). Starts
// them, writes OUT_DIR/endpoints.json (for "--test-endpoints FILE") with OUT_DIR/ca.pem, prints
// one JSON line that describes them and runs until standard input closes or a signal comes.
//   fake-endpoints OUT_DIR [--key PROVIDER=KEY]... [--answer-file FILE] [--lms PROGRAM]
//                  [--local-port PORT]
// Each cloud request's path and body is appended to OUT_DIR/cloud-requests.jsonl. The
// description's "peekUrl" serves the account fakes' state (support/account_peek_routes.h) and
// steers the model host (support/model_host_routes.h).
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai/pro/pro_config.h"
#include "base/http_client.h"
#include "support/account_peek_routes.h"
#include "support/cloud_provider_fake.h"
#include "support/fake_auth_service.h"
#include "support/fake_gateway.h"
#include "support/fake_lms.h"
#include "support/fake_model_host.h"
#include "support/loopback_server.h"
#include "support/model_host_routes.h"
#include "support/temp_dir.h"
#include "support/whisper_test_model.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kLocalModel = "google/gemma-4-26b-a4b";

struct Options {
  fs::path out;
  std::map<std::string, std::string> keys;
  std::string answer;
  std::optional<fs::path> lms;
  int local_port = 0;  // 0: any free port
};

std::optional<Options> parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options options;
  options.out = fs::absolute(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (arg == "--key" && value.find('=') != std::string::npos) {
      options.keys[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
    } else if (arg == "--answer-file") {
      options.answer = qm::test::read_file(value);
    } else if (arg == "--lms") {
      options.lms = fs::absolute(value);
    } else if (arg == "--local-port") {
      options.local_port = std::atoi(value.c_str());
      if (options.local_port <= 0 || options.local_port > 65535) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Collects what each fake installed for itself in this process: its CA and host mappings.
class Routes {
 public:
  void take() {
    const auto installed = qm::http::current_test_overrides();
    if (!installed.extra_ca_file.empty())
      ca_bundle_ += qm::test::read_file(installed.extra_ca_file);
    for (const auto& entry : installed.connect_to) connect_to_.push_back(entry);
    qm::http::set_test_overrides({});
  }
  void write(const fs::path& out, const json& extra) const {
    qm::test::write_file(out / "ca.pem", ca_bundle_);
    json document = extra;
    document["caFile"] = (out / "ca.pem").string();
    document["connectTo"] = connect_to_;
    qm::test::write_file(out / "endpoints.json.part", document.dump(2));
    fs::rename(out / "endpoints.json.part", out / "endpoints.json");
  }

 private:
  std::string ca_bundle_;
  std::vector<std::string> connect_to_;
};

// LM Studio's OpenAI-compatible server: the model listing and chat answers with `answer`.
void serve_local(httplib::Server& server, const std::string& answer) {
  server.Get("/v1/models", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(json{{"object", "list"}, {"data", {{{"id", kLocalModel}}}}}.dump(),
                    "application/json");
  });
  server.Post("/v1/chat/completions", [answer](const httplib::Request&, httplib::Response& res) {
    res.set_content(json{{"choices", {{{"message", {{"content", answer}}}}}}}.dump(),
                    "application/json");
  });
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s OUT_DIR [--key PROVIDER=KEY]... [--answer-file FILE] [--lms PROGRAM]"
                 " [--local-port PORT]\n",
                 argv[0]);
    return 2;
  }
  // Signals are taken by sigwait below; every thread started later inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stop_signals, signal);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  fs::create_directories(options->out);

  Routes routes;
  qm::test::CloudProviderFake cloud;
  cloud.keys = options->keys;
  cloud.answer_text = options->answer;
  std::mutex log_mutex;
  const fs::path log = options->out / "cloud-requests.jsonl";
  cloud.script = [&](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(log_mutex);
    std::ofstream(log, std::ios::app) << json{{"path", req.path}, {"body", req.body}}.dump(
                                             -1, ' ', false, json::error_handler_t::replace)
                                      << '\n';
    return false;
  };
  routes.take();
  qm::test::FakeAuthService auth;
  qm::test::FakeGateway gateway(auth.account);
  routes.take();
  qm::test::FakeModelHost model_host;
  model_host.serve(qm::test::make_whisper_test_model().bytes);
  // Paced, so that a download lasts a few progress intervals.
  model_host.pace = std::chrono::milliseconds(25);
  routes.take();
  qm::pro::set_pro_config_document_for_tests(std::nullopt);

  // LM Studio's own port (1234) makes Local AI manage the runtime through `lms`.
  httplib::Server local;
  serve_local(local, options->answer);
  const int local_port =
      options->local_port == 0
          ? local.bind_to_any_port("127.0.0.1")
          : (local.bind_to_port("127.0.0.1", options->local_port) ? options->local_port : -1);
  if (local_port <= 0) {
    std::fprintf(stderr, "fake-endpoints: cannot listen on 127.0.0.1:%d\n", options->local_port);
    return 1;
  }
  std::thread local_thread([&local] { local.listen_after_bind(); });
  while (!local.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::unique_ptr<qm::test::FakeLms> lms;
  if (options->lms) {
    fs::create_directories(options->lms->parent_path());
    lms = std::make_unique<qm::test::FakeLms>(*options->lms, options->out / "lms-state");
    lms->set_installed(qm::test::installed_listing_with_decoys());
  }

  qm::test::LoopbackServer<httplib::Server> peek;
  qm::test::add_account_peek_routes(peek.server, auth, gateway);
  qm::test::add_model_host_routes(peek.server, model_host);
  peek.start();

  routes.write(options->out, {{"proConfig", json::parse(qm::test::auth_pro_config(auth.port()))},
                              {"speechModel",
                               {{"url", model_host.url()},
                                {"sha256", model_host.sha256()},
                                {"cdnSuffix", qm::test::FakeModelHost::kDeliverySuffix},
                                {"size", model_host.body_size}}}});
  std::cout << json{{"endpoints", (options->out / "endpoints.json").string()},
                    {"cloudPort", cloud.port()},
                    {"localBaseUrl", "http://127.0.0.1:" + std::to_string(local_port) + "/v1"},
                    {"localModel", kLocalModel},
                    {"peekUrl", peek.url("")},
                    {"speechModelSize", model_host.body_size}}
                   .dump()
            << std::endl;

  std::thread([] {
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    ::kill(::getpid(), SIGTERM);
  }).detach();
  int received = 0;
  sigwait(&stop_signals, &received);
  local.stop();
  local_thread.join();
  return 0;
}
