#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "util/result.h"

namespace qm::platform {

enum class SampleFormat { I16, I32, U16, F32, Other };

// An input device's own configuration.
struct InputConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  SampleFormat format = SampleFormat::F32;
  std::string format_name;  // as the audio system writes it
};

// One block of interleaved samples in the stream's own type.
using SampleBlock = std::variant<std::span<const std::int16_t>, std::span<const std::int32_t>,
                                 std::span<const std::uint16_t>, std::span<const float>>;

using SamplesCallback = std::function<void(const SampleBlock&)>;
using StreamErrorCallback = std::function<void(const std::string&)>;

// A running capture. Destroying it stops it: no callback runs after the destructor returns.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Starts delivering blocks; the error is the audio system's text.
  virtual Status play() = 0;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual Result<InputConfig> default_config() = 0;
  // A stream in the configuration's own format; callbacks run on the audio system's thread.
  virtual Result<std::unique_ptr<InputStream>> build_stream(const InputConfig& config,
                                                            SamplesCallback on_samples,
                                                            StreamErrorCallback on_error) = 0;
};

// The system's audio input.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // The default input device; null when there is none, an error when the audio system
  // itself cannot be used.
  virtual Result<std::unique_ptr<InputDevice>> default_input_device() = 0;
};

}  // namespace qm::platform
