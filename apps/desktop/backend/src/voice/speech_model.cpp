/*
 * Loads a whisper.cpp context into a shared slot and turns the library's log into application log
 * lines. A load goes through the processor check, the path and file checks, then log routing and
 * the library's own load; a filled slot skips them. Log text gathers per thread in whisper_line,
 * and the last error line is kept so that take_whisper_error can explain a failure.
 */
#include "voice/speech_model.h"

#include <whisper.h>

#include <mutex>
#include <string>

#include "base/log.h"
#include "util/utf8.h"
#include "voice/model_file_check.h"
#include "voice/voice_cpu.h"
#include "voice/voice_state.h"

namespace qm::voice {

namespace {

thread_local std::string whisper_line;
thread_local wsp_ggml_log_level whisper_line_level = WSP_GGML_LOG_LEVEL_INFO;
thread_local std::string whisper_last_error;

void flush_whisper_line() {
  std::string line = std::move(whisper_line);
  whisper_line.clear();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.empty()) return;
  const char* level = whisper_line_level == WSP_GGML_LOG_LEVEL_ERROR  ? "ERROR"
                      : whisper_line_level == WSP_GGML_LOG_LEVEL_WARN ? "WARN"
                                                                      : "INFO";
  if (whisper_line_level == WSP_GGML_LOG_LEVEL_ERROR) whisper_last_error = line;
  append_log_line(level, "whisper.cpp: " + line);
}

void whisper_log_callback(wsp_ggml_log_level level, const char* text, void*) {
  if (text == nullptr) return;
  // A CONT piece belongs to the line already begun and keeps its level; another level starts a new
  // line, so an unfinished one is flushed first.
  if (level != WSP_GGML_LOG_LEVEL_CONT) {
    if (!whisper_line.empty()) flush_whisper_line();
    whisper_line_level = level;
  }
  // Tested against the stored level, so the CONT pieces of a debug line are dropped with it.
  if (whisper_line_level == WSP_GGML_LOG_LEVEL_DEBUG) return;
  whisper_line += text;
  if (!whisper_line.empty() && whisper_line.back() == '\n') flush_whisper_line();
}

}  // namespace

SpeechModel::~SpeechModel() {
  if (context_ != nullptr) whisper_free(context_);
}

void route_whisper_log() {
  static std::once_flag once;
  std::call_once(once, [] { whisper_log_set(whisper_log_callback, nullptr); });
}

std::string take_whisper_error(std::string_view fallback) {
  std::string error = std::exchange(whisper_last_error, {});
  return error.empty() ? std::string(fallback) : error;
}

Status load_speech_model(SpeechModelSlot& slot, const std::filesystem::path& model_path,
                         const platform::ProcessorFeatures* processor) {
  if (slot) return ok();
  if (auto cpu = check_voice_cpu(processor); !cpu) return cpu;
  const std::string path = model_path.native();
  // c_str() ends at the first NUL, so an embedded one would make the library open a shorter path.
  if (!utf8::is_valid(path) || path.find('\0') != std::string::npos)
    return fail("The speech model's path is not valid text.");
  if (auto checked = check_speech_model_file(model_path); !checked)
    return fail("load the speech model: " + checked.error());

  route_whisper_log();
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = false;
  params.flash_attn = false;
  params.dtw_token_timestamps = false;
  (void)take_whisper_error("");
  // No decoding state comes with the context; whisper_segments makes one for each run.
  whisper_context* context = whisper_init_from_file_with_params_no_state(path.c_str(), params);
  if (context == nullptr)
    return fail("load the speech model: " + take_whisper_error("the library could not read it"));
  slot = std::make_shared<SpeechModel>(context);
  return ok();
}

void preload_speech_model_thread(std::filesystem::path model_path,
                                 std::shared_ptr<platform::ProcessorFeatures> processor) {
  try {
    // Held for the whole load, so a transcription that starts meanwhile waits and then finds the
    // slot filled if the load succeeded.
    std::lock_guard lock(LOADED_SPEECH_MODEL.mutex);
    (void)load_speech_model(LOADED_SPEECH_MODEL.value, model_path, processor.get());
  } catch (...) {
    // The transcription loads again and reports what went wrong.
  }
}

}  // namespace qm::voice
