#include "voice/voice_commands.h"

#include "platform/app_context.h"
#include "voice/model_download.h"
#include "voice/recording.h"
#include "voice/speech_model_store.h"

namespace qm {

using nlohmann::json;

namespace {

Result<json> state_answer(const Result<voice::VoiceModelState>& state) {
  if (!state) return fail(state.error());
  return json(voice::to_json(*state));
}

}  // namespace

void add_voice_commands(CommandTable& table) {
  table.add({"voice_model_state", RunsOn::Task, {}, [](AppContext&, const Args&) {
               return state_answer(voice::speech_model_status());
             }});
  table.add({"voice_model_download", RunsOn::Task, {}, [](AppContext& app, const Args&) {
               return state_answer(voice::download_speech_model(app));
             }});
  table.add({"voice_model_remove", RunsOn::Task, {}, [](AppContext&, const Args&) {
               return state_answer(voice::remove_speech_model());
             }});
  table.add(
      {"voice_record_start", RunsOn::Task, {}, [](AppContext& app, const Args&) -> Result<json> {
         if (auto started = voice::start_recording(app); !started) return fail(started.error());
         return nullptr;
       }});
  table.add({"voice_record_cancel", RunsOn::Task, {}, [](AppContext&, const Args&) -> Result<json> {
               voice::cancel_recording();
               return nullptr;
             }});
}

}  // namespace qm
