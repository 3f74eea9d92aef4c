/*
 * Takes each starting mode word through a guard's scope: both flush bits must be on inside, and
 * the exact starting word must be back after it. The checks read the control word and also do real
 * arithmetic on a denormal.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>

#include "dsp/DenormalGuard.h"

namespace {

constexpr std::uint32_t kFtzDaz =
    qf::dsp::DenormalGuard::kFlushToZero | qf::dsp::DenormalGuard::kDenormalsAreZero;
constexpr std::uint32_t kRoundTowardZero = 3u << 13;

// Puts the thread's mode word back however a case ends.
class DenormalGuardModes : public testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override { original = _mm_getcsr(); }
  void TearDown() override { _mm_setcsr(original); }
  std::uint32_t original = 0;
};

TEST_P(DenormalGuardModes, FlushesInsideAndRestoresTheWholeWordAfter) {
  const std::uint32_t start = (original & ~kFtzDaz) | GetParam();
  _mm_setcsr(start);
  // volatile keeps the multiplications at run time, under the mode then in force.
  volatile double tiny = 1e-310;  // a denormal
  {
    qf::dsp::DenormalGuard guard;
    EXPECT_EQ(_mm_getcsr(), start | kFtzDaz);
    volatile double product = tiny * 0.5;
    EXPECT_EQ(product, 0.0);
  }
  // The arithmetic inside raised status flags; those go back too.
  EXPECT_EQ(_mm_getcsr(), start);
  // Only with both bits clear can 5e-311 survive: one bit zeroes the operand, the other the
  // result.
  if ((GetParam() & kFtzDaz) == 0) {
    volatile double product = tiny * 0.5;
    EXPECT_NE(product, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(StartingModes, DenormalGuardModes,
                         testing::Values(0u, kFtzDaz, qf::dsp::DenormalGuard::kFlushToZero,
                                         qf::dsp::DenormalGuard::kDenormalsAreZero, kRoundTowardZero));

}  // namespace
