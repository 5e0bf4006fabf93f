#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qm::voice {

inline constexpr std::uint32_t kWhisperRate = 16'000;

// The samples at 16 kHz: averaging runs at whole multiples of the rate, linear otherwise.
std::vector<float> resample_to_16k(std::span<const float> samples, std::uint32_t rate);

// The mean of each run of k samples (a shorter last run over its own length).
std::vector<float> average_chunks(std::span<const float> samples, std::size_t k);

// floor(n / q) samples taken at positions i * q between neighbouring inputs.
std::vector<float> interpolate_linear(std::span<const float> samples, double q);

}  // namespace qm::voice
