/*
 * Lets voice input run only when all four instruction sets are reported; a null processor gets the
 * same error as an unsuitable one.
 */
#include "voice/voice_cpu.h"

namespace qm::voice {

Status check_voice_cpu(const platform::ProcessorFeatures* processor) {
  if (processor != nullptr) {
    const auto found = processor->features();
    if (found.avx2 && found.fma && found.f16c && found.bmi2) return ok();
  }
  return fail(
      "Voice input needs a processor with AVX2, FMA, F16C and BMI2 instructions, which this "
      "computer's processor does not have.");
}

}  // namespace qm::voice
