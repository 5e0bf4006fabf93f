#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/command_table.h"
#include "platform/app_context.h"
#include "util/result.h"

namespace qm {

// Receives the answer of one call, always on the UI thread.
using Reply = std::function<void(Result<CommandValue>)>;

// Runs a command by name. Answers false (and never calls `reply`) for an unknown name;
// the caller then rejects the call with not_found_text. UI commands answer before it
// returns; task commands answer later from the runtime, in any order.
bool dispatch_command(AppContext& app, const CommandTable& table, std::string_view name,
                      const nlohmann::json& args, Reply reply);

std::string not_found_text(std::string_view name);

// Answers a call from start to end: dispatch, or the not-found text.
void handle_call(AppContext& app, const CommandTable& table, std::string_view name,
                 const nlohmann::json& args, Reply reply);

}  // namespace qm
