/*
 * Runs a command through the real dispatcher and hands its answer back synchronously. The
 * constructor wires the context to the fixture's own runtime and opener, and `call` turns the
 * callback into a future it waits on.
 */
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/dispatch.h"
#include "app/shell_state.h"
#include "app/thread_pool.h"
#include "base/command_table.h"
#include "platform/app_context.h"
#include "platform/fake/recording_opener.h"
#include "util/json_text.h"

namespace qm::test {

// An AppContext wired to test doubles, with a real runtime; `call` waits for the answer.
struct AppFixture {
  AppFixture() {
    opener = std::make_shared<platform::RecordingOpener>();
    app.services.opener = opener;
    app.runtime = &runtime;
    app.shell = std::make_shared<ShellState>();
    // Jobs meant for the UI thread run at once on the calling thread, as no event loop exists
    // here.
    app.post_to_ui = [](std::function<void()> job) { job(); };
    app.emit = [](std::string_view, const nlohmann::json&) {};
  }

  Result<nlohmann::json> call(const CommandTable& table, std::string_view name,
                              const nlohmann::json& args = nlohmann::json::object()) {
    // Shared ownership keeps the callback copyable, which a promise held by value would not.
    auto promise = std::make_shared<std::promise<Result<nlohmann::json>>>();
    auto future = promise->get_future();
    handle_call(app, table, name, args, [promise](Result<CommandValue> answer) {
      if (!answer) return promise->set_value(fail(answer.error()));
      promise->set_value(nlohmann::json(expand_prewritten(std::move(*answer))));
    });
    // Waits without a time limit, so a command that does not answer hangs the test.
    return future.get();
  }

  // Declared before `app`, so it is destroyed after the context that points to it.
  TaskRuntime runtime;
  AppContext app;
  std::shared_ptr<platform::RecordingOpener> opener;
};

}  // namespace qm::test
