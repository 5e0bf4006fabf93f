#pragma once

namespace qm::platform {

// The instruction-set extensions the speech model needs.
struct CpuFeatures {
  bool avx2 = false;
  bool fma = false;
  bool f16c = false;
  bool bmi2 = false;
};

// What the processor offers (and the system has switched on).
class ProcessorFeatures {
 public:
  virtual ~ProcessorFeatures() = default;
  virtual CpuFeatures features() const = 0;
};

}  // namespace qm::platform
