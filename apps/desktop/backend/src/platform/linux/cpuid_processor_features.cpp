/*
 * Works out which instruction set extensions may be used, from the processor's own bits and from
 * what the operating system saves. The answer is computed on the first query and kept; on other
 * architectures it is a value-initialized CpuFeatures.
 */
#include "platform/linux/cpuid_processor_features.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qm::platform {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// xgetbv faults unless the system has enabled it, so the caller must test the OSXSAVE bit first.
std::uint64_t read_xcr0() {
  std::uint32_t eax = 0, edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<std::uint64_t>(edx) << 32) | eax;
}

CpuFeatures detect() {
  CpuFeatures found;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // AVX2 and BMI2 are reported in leaf 7; without that leaf the defaults are returned, even if FMA
  // or F16C exist.
  if (__get_cpuid_max(0, nullptr) < 7) return found;
  __cpuid_count(1, 0, eax, ebx, ecx, edx);
  const bool osxsave = ecx & (1u << 27);
  const bool avx = ecx & (1u << 28);
  const bool fma = ecx & (1u << 12);
  const bool f16c = ecx & (1u << 29);
  // The wide registers are usable only when the system saves their state (XMM and YMM).
  const bool ymm_state = osxsave && (read_xcr0() & 0x6) == 0x6;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  found.avx2 = ymm_state && avx && (ebx & (1u << 5));
  found.fma = ymm_state && fma;
  found.f16c = ymm_state && f16c;
  // BMI2 uses general registers, so it does not depend on `ymm_state`.
  found.bmi2 = ebx & (1u << 8);
  return found;
}
#else
CpuFeatures detect() {
  return {};
}
#endif

}  // namespace

CpuFeatures CpuidProcessorFeatures::features() const {
  static const CpuFeatures cached = detect();
  return cached;
}

}  // namespace qm::platform
