/*
 * Feeds a DC blocker a constant: the first output is the input itself and each later one is the
 * last times the pole, compared exactly, for modes 1, 2, 3 and 5.
 */
#include <gtest/gtest.h>

#include "dsp/DCBlocker.h"

namespace {

class DCBlockerModes : public testing::TestWithParam<int> {};

TEST_P(DCBlockerModes, ConstantInputDecaysByThePoleWhateverTheMode) {
  qf::dsp::DCBlocker<double, 1> blocker(GetParam(), 1, 44100.0, 10.0);
  const double pole = 1.0 - (10.0 * 6.283185307179586) / 44100.0;
  ASSERT_EQ(blocker.pole, pole);
  const double c = 0.8;
  double expected = c;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(blocker.process(c, 0), expected) << "sample " << i;
    expected *= pole;
  }
}

INSTANTIATE_TEST_SUITE_P(AnyMode, DCBlockerModes, testing::Values(1, 2, 3, 5));

}  // namespace
