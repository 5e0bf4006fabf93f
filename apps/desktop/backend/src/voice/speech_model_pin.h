#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::voice {

inline constexpr std::string_view kSpeechModelFileName = "ggml-small-q5_1.bin";
inline constexpr std::string_view kSpeechModelPartName = "ggml-small-q5_1.bin.part";
inline constexpr std::uint64_t SPEECH_MODEL_SIZE = 190'085'487;

// The one model file this build fetches: its address, digest, size and the delivery
// hosts a redirect may lead to (hosts ending in `cdn_suffix`).
struct SpeechModelPin {
  std::string url;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::string cdn_suffix;
  std::uint64_t size = SPEECH_MODEL_SIZE;
};

// The compiled-in pin (test builds may replace it).
SpeechModelPin speech_model_pin();

#ifdef QM_TEST_ENDPOINTS
void set_speech_model_pin_for_tests(SpeechModelPin pin);
void reset_speech_model_pin_for_tests();
#endif

}  // namespace qm::voice
