/*
 * Converts captured audio to 16 kHz. resample_to_16k copies input already at that rate, averages
 * runs when the rate is a whole multiple, and hands other rates to interpolate_linear.
 */
#include "voice/resample.h"

#include <algorithm>
#include <cmath>

namespace qm::voice {

std::vector<float> average_chunks(std::span<const float> samples, std::size_t k) {
  std::vector<float> out;
  out.reserve((samples.size() + k - 1) / k);
  // k must be at least 1; resample_to_16k passes 2 or more, such as 48000 / 16000 = 3.
  for (std::size_t start = 0; start < samples.size(); start += k) {
    const std::size_t end = std::min(start + k, samples.size());
    float sum = 0.0f;
    for (std::size_t i = start; i < end; ++i) sum += samples[i];
    out.push_back(sum / static_cast<float>(end - start));
  }
  return out;
}

std::vector<float> interpolate_linear(std::span<const float> samples, double q) {
  const std::size_t n = samples.size();
  std::vector<float> out;
  if (n == 0 || !(q > 0.0)) return out;
  const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(n) / q));
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double p = static_cast<double>(i) * q;
    const auto j = static_cast<std::size_t>(std::floor(p));
    // Both indexes stop at the last sample. Going from 8 kHz, q is 0.5: four inputs give eight
    // outputs, and the last, at p = 3.5, repeats sample 3.
    const float a = samples[std::min(j, n - 1)];
    const float b = samples[std::min(j + 1, n - 1)];
    out.push_back(a + (b - a) * static_cast<float>(p - static_cast<double>(j)));
  }
  return out;
}

std::vector<float> resample_to_16k(std::span<const float> samples, std::uint32_t rate) {
  if (samples.empty()) return {};
  if (rate == kWhisperRate) return {samples.begin(), samples.end()};
  if (rate > kWhisperRate && rate % kWhisperRate == 0)
    return average_chunks(samples, rate / kWhisperRate);
  return interpolate_linear(samples, static_cast<double>(rate) / kWhisperRate);
}

}  // namespace qm::voice
