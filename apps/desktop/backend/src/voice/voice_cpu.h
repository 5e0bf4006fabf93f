#pragma once

#include "platform/processor_features.h"
#include "util/result.h"

namespace qm::voice {

// The speech model needs AVX2, FMA, F16C and BMI2; a missing service counts as none.
Status check_voice_cpu(const platform::ProcessorFeatures* processor);

}  // namespace qm::voice
