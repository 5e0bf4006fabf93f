#pragma once

#include "platform/processor_features.h"

namespace qm::platform {

// A processor whose features a test chooses; all four by default.
class FakeProcessorFeatures final : public ProcessorFeatures {
 public:
  CpuFeatures value{true, true, true, true};
  CpuFeatures features() const override { return value; }
};

}  // namespace qm::platform
