#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "util/result.h"

namespace qm::voice {

// The speech model's status as the page sees it.
struct VoiceModelState {
  bool supported = true;
  bool installed = false;
  bool downloading = false;
  std::uint64_t received = 0;
  std::uint64_t total = 0;
};

nlohmann::ordered_json to_json(const VoiceModelState& state);

// The app data folder's "models"; errors are the app data folder's own text.
Result<std::filesystem::path> speech_models_dir();
Result<std::filesystem::path> speech_model_path();
Result<std::filesystem::path> speech_model_part_path();

// Installed exactly when the model file has the pinned size (no digest here).
Result<bool> speech_model_installed();

Result<VoiceModelState> speech_model_status();

}  // namespace qm::voice
