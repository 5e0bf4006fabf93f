#pragma once

#include "platform/audio_source.h"

namespace qm::platform {

// The PulseAudio server's default source, read through the simple API on a reader thread.
class PulseAudioSource final : public AudioSource {
 public:
  std::unique_ptr<InputDevice> default_input_device() override;
};

}  // namespace qm::platform
