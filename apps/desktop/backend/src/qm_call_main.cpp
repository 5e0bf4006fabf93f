// Headless command harness: one JSON call per input line, one JSON answer per output
// line, in call order. Runs the program's own dispatcher and command bodies.
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "app/commands.h"
#include "app/dispatch.h"
#include "app/shell_state.h"
#include "app/test_endpoints.h"
#include "app/thread_pool.h"
#include "base/app_dirs.h"
#include "base/command_table.h"
#include "base/log.h"
#include "base/program_file.h"
#include "platform/save_dialog.h"
#include "platform/services.h"
#include "updater/rollback_watcher.h"
#include "util/json_text.h"
#include "util/message_bounds.h"
#include "vault/granted_roots.h"

namespace {

using nlohmann::json;

// Stands in for the save dialog when QM_CALL_SAVE_PATH is set: every request answers that
// path, or is cancelled when it is empty, so tests can drive exports and backups.
class FixedSaveDialog : public qm::platform::SaveDialog {
 public:
  explicit FixedSaveDialog(std::string path) : path_(std::move(path)) {}
  qm::Result<std::optional<std::filesystem::path>> choose_save_path(
      const qm::platform::SaveDialogRequest&) override {
    if (path_.empty()) return std::optional<std::filesystem::path>();
    return std::optional<std::filesystem::path>(path_);
  }

 private:
  std::string path_;
};

std::string answer_line(const qm::Result<qm::CommandValue>& answer) {
  qm::CommandValue line;
  if (answer) {
    line["ok"] = *answer;
  } else {
    line["error"] = answer.error();
  }
  return qm::json_text(line);
}

// Reads one line without its line feed; a line longer than the message limit is read to
// its end but only its first limit + 1 bytes are kept, so memory stays bounded.
bool read_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= qm::kMessageByteLimit) line += static_cast<char>(c);
  }
  return any;
}

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  if (qm::updater::is_watch_mode(argc, argv)) return qm::updater::run_watch_mode(argc, argv);
  qm::remember_program_file();
  qm::updater::watch_in_own_process();
  std::signal(SIGPIPE, SIG_IGN);
#ifdef QM_TEST_ENDPOINTS
  if (auto endpoints = qm::apply_test_endpoints_option({argv, argv + argc}); !endpoints) {
    std::cerr << endpoints.error() << '\n';
    return 2;
  }
#endif
  qm::init_logging();
  if (const auto data = qm::app_data_dir()) qm::load_vault_roots(*data / "vault-roots.json");

  auto* runtime = new qm::TaskRuntime();  // never destroyed: a stuck body must not block exit
  qm::AppContext app;
  app.services = qm::platform::make_linux_services();
  if (const char* save_path = std::getenv("QM_CALL_SAVE_PATH")) {
    app.services.save_dialog = std::make_shared<FixedSaveDialog>(save_path);
  }
  app.runtime = runtime;
  app.shell = std::make_shared<qm::ShellState>();
  app.post_to_ui = [](std::function<void()> job) { job(); };
  app.emit = [](std::string_view, const json&) {};
  app.headless = true;
  const qm::CommandTable table = qm::build_command_table();

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::future<std::string>> pending;
  bool input_done = false;

  std::thread printer([&] {
    for (;;) {
      std::future<std::string> next;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !pending.empty() || input_done; });
        if (pending.empty()) return;
        next = std::move(pending.front());
        pending.pop_front();
      }
      std::cout << next.get() << '\n' << std::flush;
    }
  });

  std::string line;
  while (read_line(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto promise = std::make_shared<std::promise<std::string>>();
    {
      std::lock_guard lock(mutex);
      pending.push_back(promise->get_future());
    }
    changed.notify_one();
    auto reply = [promise](qm::Result<json> answer) { promise->set_value(answer_line(answer)); };
    if (auto bounded = qm::check_message_bounds(line); !bounded) {
      reply(qm::fail(bounded.error()));
      continue;
    }
    json call = json::parse(line, nullptr, false);
    if (call.is_discarded() || !call.is_object() || !call.contains("cmd") ||
        !call["cmd"].is_string()) {
      reply(qm::fail("invalid call: expected {\"cmd\": NAME, \"args\": {...}}"));
      continue;
    }
    const json args = call.contains("args") ? call["args"] : json::object();
    qm::handle_call(app, table, call["cmd"].get<std::string>(), args, reply);
  }
  {
    std::lock_guard lock(mutex);
    input_done = true;
  }
  changed.notify_one();
  printer.join();
  std::cout.flush();
  std::_Exit(0);
}
