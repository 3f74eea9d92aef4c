/*
 * Checks the filter's settled output for a constant input, its state under an unknown mode, its
 * exact coefficients and the separation of its channels. Outputs come from process, while states
 * and coefficients are read straight from the filter's members.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "dsp/StateVariableFilter.h"

namespace {

using Svf = qf::dsp::StateVariableFilter<double, 1>;
constexpr double kButterworth = 0.7071067811865475;

struct ConstantInputCase {
  int mode;
  double settlesTo;
};

void PrintTo(const ConstantInputCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class StateVariableFilterConstantInput : public testing::TestWithParam<ConstantInputCase> {};

TEST_P(StateVariableFilterConstantInput, SettlesToTheResponseAtDc) {
  Svf filter(GetParam().mode, 1, 44100.0, 20.0, kButterworth);
  double out = 0.0;
  // One second is many time constants of a 20 Hz cut-off, so the transient has died away far below
  // the tolerance.
  for (int i = 0; i < 44100; ++i) out = filter.process(1.0, 0);
  EXPECT_NEAR(out, GetParam().settlesTo, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Modes, StateVariableFilterConstantInput,
                         testing::Values(ConstantInputCase{1, 1.0},    // low-pass: unity gain at DC
                                         ConstantInputCase{2, 0.0},    // high-pass
                                         ConstantInputCase{3, 0.0}));  // band-pass

// The low-pass twin supplies the expected state, as the mode must affect only the output.
TEST(StateVariableFilter, UnknownModeOutputsZeroWhileTheStateAdvances) {
  Svf silent(5, 1, 44100.0, 20.0, kButterworth);
  Svf lowPass(1, 1, 44100.0, 20.0, kButterworth);
  for (double x : {1.0, -0.5, 0.25, 0.75}) {
    EXPECT_EQ(silent.process(x, 0), 0.0);
    lowPass.process(x, 0);
    EXPECT_EQ(silent.state[0].s1, lowPass.state[0].s1);
    EXPECT_EQ(silent.state[0].s2, lowPass.state[0].s2);
  }
  // Rules out two filters that agree merely because neither state moved.
  EXPECT_NE(silent.state[0].s1, 0.0);
}

TEST(StateVariableFilter, CoefficientsKeepTheirConstantAndGrouping) {
  // At 10 Hz and 48 kHz, pi * (fc / fs) and g * g + g * k + 1 round differently from the forms below.
  Svf filter(1, 1, 48000.0, 10.0, kButterworth);
  // Compared exactly, so the order of operations counts: pi times the cut-off first, then the
  // division.
  const double g = std::tan(3.141592653589793 * 10.0 / 48000.0);
  const double k = kButterworth + kButterworth;
  EXPECT_EQ(filter.g, g);
  EXPECT_EQ(filter.gPlusK, g + k);
  EXPECT_EQ(filter.h, 1.0 / (g * g + (g * k + 1.0)));
}

// Channel 1 gets zeros between channel 0's samples; a shared state would leak into its output.
TEST(StateVariableFilter, ChannelsKeepSeparateStates) {
  qf::dsp::StateVariableFilter<double, 2> stereo(1, 1, 44100.0, 20.0, kButterworth);
  Svf mono(1, 1, 44100.0, 20.0, kButterworth);
  for (double x : {1.0, 0.0, -1.0, 0.5}) {
    EXPECT_EQ(stereo.process(x, 0), mono.process(x, 0));
    EXPECT_EQ(stereo.process(0.0, 1), 0.0);
  }
}

}  // namespace
