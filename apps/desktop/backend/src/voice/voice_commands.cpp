/*
 * Registers the voice commands and adapts their results to command answers. The model commands
 * answer with the model's state through state_answer; the recording commands start, stop or cancel
 * the capture. Stopping also carries the audio through transcription and answers with the text, so
 * that command lasts until decoding ends.
 */
#include "voice/voice_commands.h"

#include "platform/app_context.h"
#include "voice/model_download.h"
#include "voice/recording.h"
#include "voice/speech_model_store.h"
#include "voice/transcription.h"
#include "voice/whisper_language.h"

namespace qm {

using nlohmann::json;

namespace {

// Shared by the status, download and remove commands, so the page reads one JSON shape from the
// three of them.
Result<CommandValue> state_answer(const Result<voice::VoiceModelState>& state) {
  if (!state) return fail(state.error());
  return CommandValue(voice::to_json(*state));
}

// The name here must match the one voice_record_stop reads with args.text.
const std::vector<ArgSpec> kLanguageArg = {{"language", ArgKind::Text}};

// voice_record_stop: the recording is always stopped first, so a refused language never
// leaves the microphone on.
Result<CommandValue> record_stop(AppContext& app, const std::string& language) {
  // A bad language is only noted here and reported after the capture has stopped. When nothing is
  // being recorded, that error comes first.
  auto code = voice::whisper_language_code(language);
  auto recording = voice::take_active_recording();
  if (!recording) return fail("Voice input is not recording.");
  auto audio = voice::stop_capture(std::move(*recording));
  if (!audio) return fail(audio.error());
  if (!code) return fail(code.error());
  auto path = voice::speech_model_path();
  if (!path) return fail(path.error());
  auto text = voice::transcribe_blocking_task(*path, std::move(*audio), *code,
                                              app.services.processor_features);
  if (!text) return fail(text.error());
  return json(*text);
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
  // The return type is spelled out because fail(...) and nullptr have different types, from which
  // a lambda cannot deduce one.
  table.add(
      {"voice_record_start", RunsOn::Task, {}, [](AppContext& app, const Args&) -> Result<CommandValue> {
         if (auto started = voice::start_recording(app); !started) return fail(started.error());
         return nullptr;
       }});
  table.add(
      {"voice_record_stop", RunsOn::Task, kLanguageArg,
       [](AppContext& app, const Args& args) { return record_stop(app, args.text("language")); }});
  table.add({"voice_record_cancel", RunsOn::Task, {}, [](AppContext&, const Args&) -> Result<CommandValue> {
               voice::cancel_recording();
               return nullptr;
             }});
}

}  // namespace qm
