// What both filters share: rate and cut-off changes, reached through the base type.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "dsp/DCBlocker.h"
#include "dsp/Filter.h"
#include "dsp/StateVariableFilter.h"

namespace {

using Base = qf::dsp::Filter<double, 1>;
using Svf = qf::dsp::StateVariableFilter<double, 1>;
using Dc = qf::dsp::DCBlocker<double, 1>;

template <typename F>
F make(double fs, double fc) {
  // if constexpr drops the branch not taken; otherwise both would have to compile, and neither
  // filter type converts to the other.
  if constexpr (std::is_same_v<F, Svf>) {
    return Svf(3, 1, fs, fc, 0.5);
  } else {
    return Dc(2, 1, fs, fc);
  }
}

std::vector<double> stateOf(const Svf& f) { return {f.state[0].s1, f.state[0].s2}; }
std::vector<double> stateOf(const Dc& f) { return {f.x1[0], f.y1[0]}; }

const std::vector<double> kInput{1.0, -0.25, 0.5, 0.125, -1.0, 0.75};

template <typename F>
class FilterBase : public testing::Test {};

using Filters = testing::Types<Svf, Dc>;
TYPED_TEST_SUITE(FilterBase, Filters);

// The input runs first so that leftover state would show. The outputs match a fresh filter only if
// the rate change clears the state as well as recomputing the coefficients.
TYPED_TEST(FilterBase, SetSampleRateBehavesLikeAFreshFilterAtTheNewRate) {
  TypeParam used = make<TypeParam>(44100.0, 200.0);
  for (double x : kInput) used.process(x, 0);
  Base& base = used;
  base.setSampleRate(96000.0);

  TypeParam fresh = make<TypeParam>(96000.0, 200.0);
  for (double x : kInput) EXPECT_EQ(base.process(x, 0), fresh.process(x, 0));
}

TYPED_TEST(FilterBase, SetCutoffKeepsTheStateAndTakesTheNewCoefficients) {
  TypeParam filter = make<TypeParam>(44100.0, 200.0);
  for (double x : kInput) filter.process(x, 0);
  // Copied before the cut-off change, so it pairs the same state with the old coefficients.
  TypeParam copy = filter;
  const std::vector<double> before = stateOf(filter);
  Base& base = filter;
  base.setCutoff(2000.0);
  // Checked before another sample runs, since process itself moves the state.
  EXPECT_EQ(stateOf(filter), before);

  // The same state run with the new coefficients gives a different answer than with the old ones.
  EXPECT_NE(filter.process(0.5, 0), copy.process(0.5, 0));
}

}  // namespace
