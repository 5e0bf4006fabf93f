#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_source.h"

namespace qm::voice {

// Integer samples map onto -1 up to just under 1; floats pass unchanged.
inline float sample_to_float(std::int16_t x) {
  return static_cast<float>(x) / 32768.0f;
}
inline float sample_to_float(std::int32_t x) {
  return static_cast<float>(x) / 2147483648.0f;
}
inline float sample_to_float(std::uint16_t x) {
  return (static_cast<float>(x) - 32768.0f) / 32768.0f;
}
inline float sample_to_float(float x) {
  return x;
}

// Appends one mono sample per frame of `channels` interleaved samples (a shorter last frame
// is averaged over its own samples) while the buffer holds fewer than `cap` samples.
void append_mono_frames(std::vector<float>& buffer, const platform::SampleBlock& block,
                        std::size_t channels, std::size_t cap);

}  // namespace qm::voice
