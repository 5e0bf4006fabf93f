/*
 * Makes the local model stages and the runtime stop callable as two commands. Each handler gets
 * its tool from the app context through `lms_tool_of`, calls the function that does the work, and
 * returns the result as JSON or the error as it came.
 */
#include "ai/mod/local_commands.h"

#include "ai/local_runtime/lmstudio_runtime.h"
#include "ai/mod/local_stage.h"
#include "platform/app_context.h"

namespace qm {

using nlohmann::json;

namespace {

// `local_stage` reads its arguments by these same key strings, so a key renamed here must be
// renamed there too.
const std::vector<ArgSpec> kLocalStageArgs = {
    {"stage", ArgKind::Text},
    {"text", ArgKind::Text},
    {"today", ArgKind::OptionalText},
    {"urgentThrough", ArgKind::OptionalText},
    {"localModel", ArgKind::OptionalText},
    {"localBaseUrl", ArgKind::OptionalText},
    {"localRuntimeMode", ArgKind::OptionalText},
};

Result<CommandValue> local_stage(AppContext& app, const Args& args) {
  const ai::LocalStageArgs stage{
      args.text("stage"),
      args.text("text"),
      args.optional_text("today"),
      args.optional_text("urgentThrough"),
      {args.optional_text("localModel"), args.optional_text("localBaseUrl"),
       args.optional_text("localRuntimeMode")}};
  auto result = ai::run_local_stage(stage, ai::lms_tool_of(app));
  if (!result) return fail(result.error());
  return CommandValue(ai::to_json(*result));
}

Result<CommandValue> stop_owned_runtime(AppContext& app, const Args&) {
  auto stopped = ai::stop_local_runtime_if_owned(ai::lms_tool_of(app));
  if (!stopped) return fail(stopped.error());
  return json(*stopped);
}

}  // namespace

ai::LmsTool ai::lms_tool_of(AppContext& app) {
  // The service pointer can be null, so it is tested before being dereferenced; a
  // default-constructed tool takes its place.
  if (!app.services.child_processes) return {};
  return lms_tool(*app.services.child_processes);
}

void add_ai_local_commands(CommandTable& table) {
  table.add({"ai_local_stage", RunsOn::Task, kLocalStageArgs, local_stage});
  table.add({"ai_stop_local_runtime_if_owned", RunsOn::Task, {}, stop_owned_runtime});
}

}  // namespace qm
