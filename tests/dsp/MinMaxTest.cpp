/*
 * Checks a running minimum and maximum. Until a number arrives, min holds the largest double and
 * max the lowest, so the first number replaces both. NaN changes neither, wherever it stands in
 * the sequence.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "dsp/MinMax.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct MinMaxCase {
  // Becomes part of the test's name, so it must be unique and alphanumeric.
  const char* name;
  std::vector<double> values;
  double min;
  double max;
};

void PrintTo(const MinMaxCase& c, std::ostream* os) { *os << c.name; }

class MinMaxCases : public testing::TestWithParam<MinMaxCase> {};

TEST_P(MinMaxCases, HoldsTheBoundsOfTheValuesSeen) {
  qf::dsp::MinMax<double> minMax;
  // Fed the way a column walk feeds it: through the function-object base.
  qf::dsp::NumericFunctionObject<double, double>& feed = minMax;
  for (double v : GetParam().values) feed(v);
  EXPECT_EQ(minMax.min, GetParam().min);
  EXPECT_EQ(minMax.max, GetParam().max);
}

// The empty bounds use lowest(), as min() of a double is the smallest positive normal value.
INSTANTIATE_TEST_SUITE_P(
    Values, MinMaxCases,
    testing::Values(
        MinMaxCase{"nothing", {}, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()},
        MinMaxCase{"three", {0.5, -0.25, 0.75}, -0.25, 0.75},
        MinMaxCase{
            "onlyNaN", {kNaN}, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()},
        MinMaxCase{"NaNAmongValues", {kNaN, 0.5, kNaN, -1.0, kNaN}, -1.0, 0.5},
        MinMaxCase{"single", {0.125}, 0.125, 0.125}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
