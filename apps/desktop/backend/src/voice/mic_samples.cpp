/*
 * Mixes interleaved microphone samples down to mono floats by averaging each frame, whatever
 * sample type the block holds.
 */
#include "voice/mic_samples.h"

#include <algorithm>
#include <span>
#include <variant>

namespace qm::voice {

namespace {

template <class T>
void append_frames(std::vector<float>& buffer, std::span<const T> samples, std::size_t channels,
                   std::size_t cap) {
  for (std::size_t at = 0; at < samples.size(); at += channels) {
    // Checked per frame, so samples beyond the cap are dropped.
    if (buffer.size() >= cap) return;
    // Five stereo samples give three mono ones, the last from a single sample.
    const std::size_t count = std::min(channels, samples.size() - at);
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) sum += sample_to_float(samples[at + i]);
    buffer.push_back(sum / static_cast<float>(count));
  }
}

}  // namespace

void append_mono_frames(std::vector<float>& buffer, const platform::SampleBlock& block,
                        std::size_t channels, std::size_t cap) {
  // With zero channels the loop over frames would never advance.
  channels = std::max<std::size_t>(1, channels);
  std::visit([&](const auto& samples) { append_frames(buffer, samples, channels, cap); }, block);
}

}  // namespace qm::voice
