#pragma once

#include <whisper.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm::voice {

// The encoder's audio context for n samples at 16 kHz: in proportion to the length, plus 64.
inline int whisper_audio_ctx(std::size_t samples_16k) {
  const double ctx = std::ceil(static_cast<double>(samples_16k) / 16000.0 / 30.0 * 1500.0) + 64.0;
  return static_cast<int>(std::min(ctx, 1500.0));
}

// Greedy decoding of one dictation of `samples_16k` samples; `language` must outlive the
// parameters.
inline whisper_full_params dictation_decode_params(const char* language, int threads,
                                                   std::size_t samples_16k) {
  whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  params.greedy.best_of = 1;
  params.language = language;
  params.n_threads = threads;
  params.print_special = false;
  params.print_progress = false;
  params.print_realtime = false;
  params.print_timestamps = false;
  params.no_context = true;
  params.suppress_blank = true;
  params.audio_ctx = whisper_audio_ctx(samples_16k);
  return params;
}

}  // namespace qm::voice
