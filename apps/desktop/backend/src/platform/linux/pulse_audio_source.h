#pragma once

#include "platform/audio_source.h"

namespace qm::platform {

// The PulseAudio server's default source, read through the simple API on a reader thread.
// The client library is loaded when a device is first asked for.
class PulseAudioSource final : public AudioSource {
 public:
  Result<std::unique_ptr<InputDevice>> default_input_device() override;
};

}  // namespace qm::platform
