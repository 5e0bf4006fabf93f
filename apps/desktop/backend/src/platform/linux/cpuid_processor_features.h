#pragma once

#include "platform/processor_features.h"

namespace qm::platform {

// cpuid and xgetbv, read once per process.
class CpuidProcessorFeatures final : public ProcessorFeatures {
 public:
  CpuFeatures features() const override;
};

}  // namespace qm::platform
