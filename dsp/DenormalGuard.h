#pragma once
// Scope guard that turns on flush-to-zero and denormals-are-zero for the calling thread and restores the
// thread's whole previous floating-point mode when it ends. Make it and end it on the same thread.

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#else
#error "DenormalGuard knows the floating-point mode word of x86 only"
#endif

namespace qf::dsp {

class DenormalGuard {
 public:
  static constexpr std::uint32_t kFlushToZero = 1u << 15;
  static constexpr std::uint32_t kDenormalsAreZero = 1u << 6;

  DenormalGuard() : savedMode(_mm_getcsr()) { _mm_setcsr(savedMode | kFlushToZero | kDenormalsAreZero); }
  ~DenormalGuard() { _mm_setcsr(savedMode); }

  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  const std::uint32_t savedMode;  // the whole mode word as it was, written back as a whole
};

}  // namespace qf::dsp
