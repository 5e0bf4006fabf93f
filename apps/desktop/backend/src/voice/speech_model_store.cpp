/*
 * Works out where the speech model lives and reports its status as JSON for the page. Each path
 * builds on speech_models_dir, so a failure to find the app data folder passes through to the
 * caller. The status joins the file check with the download's shared atomics.
 */
#include "voice/speech_model_store.h"

#include <system_error>

#include "base/app_dirs.h"
#include "voice/speech_model_pin.h"
#include "voice/voice_state.h"

namespace qm::voice {

nlohmann::ordered_json to_json(const VoiceModelState& state) {
  nlohmann::ordered_json out;
  out["supported"] = state.supported;
  out["installed"] = state.installed;
  out["downloading"] = state.downloading;
  out["received"] = state.received;
  out["total"] = state.total;
  return out;
}

Result<std::filesystem::path> speech_models_dir() {
  auto data = app_data_dir();
  if (!data) return fail(data.error());
  return *data / "models";
}

Result<std::filesystem::path> speech_model_path() {
  auto dir = speech_models_dir();
  if (!dir) return dir;
  return *dir / kSpeechModelFileName;
}

Result<std::filesystem::path> speech_model_part_path() {
  auto dir = speech_models_dir();
  if (!dir) return dir;
  return *dir / kSpeechModelPartName;
}

Result<bool> speech_model_installed() {
  auto path = speech_model_path();
  if (!path) return fail(path.error());
  std::error_code error;
  // With the error_code form a missing file sets `error` instead of throwing, and so counts as not
  // installed, as does a file of another size.
  const auto size = std::filesystem::file_size(*path, error);
  return !error && size == speech_model_pin().size;
}

Result<VoiceModelState> speech_model_status() {
  auto installed = speech_model_installed();
  if (!installed) return fail(installed.error());
  return VoiceModelState{true, *installed, DOWNLOAD_IN_PROGRESS.load(), DOWNLOAD_RECEIVED.load(),
                         speech_model_pin().size};
}

}  // namespace qm::voice
