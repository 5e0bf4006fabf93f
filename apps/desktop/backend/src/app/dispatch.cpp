#include "app/dispatch.h"

#include <exception>
#include <memory>

#include "app/thread_pool.h"
#include "base/crash_capture.h"
#include "util/quoted_input.h"

namespace qm {

namespace {

// Reads the arguments and runs the body; a thrown exception is logged as a panic
// and answered as an error, so no call is ever left without an answer.
Result<CommandValue> run_body(AppContext& app, const Command& command, const nlohmann::json& raw) {
  try {
    auto args = read_args(command.name, command.args, raw);
    if (!args) return fail(args.error());
    return command.body(app, *args);
  } catch (const std::exception& e) {
    log_panic(std::string("command ") + command.name + ": " + e.what());
    return fail("command " + command.name + " failed: " + e.what());
  } catch (...) {
    log_panic("command " + command.name + ": a panic with no message");
    return fail("command " + command.name + " failed: a panic with no message");
  }
}

}  // namespace

std::string not_found_text(std::string_view name) {
  return "Command " + quoted_input(name) + " not found";
}

bool dispatch_command(AppContext& app, const CommandTable& table, std::string_view name,
                      const nlohmann::json& args, Reply reply) {
  const Command* command = table.find(name);
  if (command == nullptr) return false;
  if (command->runs == RunsOn::Ui || app.runtime == nullptr) {
    reply(run_body(app, *command, args));
    return true;
  }
  // The reply may hold web view objects: it is called and released on the UI thread only,
  // so the worker hands its one reference over instead of keeping a copy.
  auto shared_reply = std::make_shared<Reply>(std::move(reply));
  app.runtime->spawn([&app, command, args, shared_reply]() mutable {
    auto answer = std::make_shared<Result<CommandValue>>(run_body(app, *command, args));
    app.post_to_ui([reply = std::move(shared_reply), answer] { (*reply)(std::move(*answer)); });
  });
  return true;
}

void handle_call(AppContext& app, const CommandTable& table, std::string_view name,
                 const nlohmann::json& args, Reply reply) {
  auto fallback = reply;
  if (!dispatch_command(app, table, name, args, std::move(reply))) {
    fallback(fail(not_found_text(name)));
  }
}

}  // namespace qm
