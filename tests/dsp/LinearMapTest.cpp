/*
 * Checks a linear map from a float input range to two integer output ends, comparing exactly. The
 * output given first belongs to the range's maximum, so the slope may be negative.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "dsp/LinearMap.h"

namespace {

struct MapCase {
  int outAtMax;
  int outAtMin;
  float inMin;
  float inMax;
  double x;
  float expected;
};

void PrintTo(const MapCase& c, std::ostream* os) {
  *os << "LinearMap(" << c.outAtMax << ", " << c.outAtMin << ", " << c.inMin << ", " << c.inMax << ").map("
      << c.x << ")";
}

class LinearMapCases : public testing::TestWithParam<MapCase> {};

TEST_P(LinearMapCases, MapsLinearlyWithoutClamping) {
  const MapCase& c = GetParam();
  const qf::dsp::LinearMap map(c.outAtMax, c.outAtMin, c.inMin, c.inMax);
  EXPECT_EQ(map.map(c.x), c.expected) << "x = " << c.x;
}

// For outputs 10 and 110 over -1 to 1 the slope is -50 and the middle 60, so an input of 2
// extrapolates to -40.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearMapCases,
    testing::Values(MapCase{10, 110, -1.f, 1.f, 1.0, 10.f}, MapCase{10, 110, -1.f, 1.f, -1.0, 110.f},
                    MapCase{10, 110, -1.f, 1.f, 0.0, 60.f}, MapCase{10, 110, -1.f, 1.f, 2.0, -40.f},
                    // Worked in double from the float coefficients: all-float steps give 69.6000061.
                    MapCase{0, 464, -1.f, 1.f, 0.7, 0x1.166666p+6f},
                    // Ends as far apart as an int allows: the difference must not overflow.
                    MapCase{INT_MAX, INT_MIN, 0.f, 1.f, 0.0, -2147483648.f},
                    MapCase{INT_MAX, INT_MIN, 0.f, 1.f, 1.0, 2147483648.f}));

// The output ends stay. The range is still 2 wide, so the slope remains -50 and only the value at
// zero moves, from 60 to 110.
TEST(LinearMap, SetInputRangeRecomputesTheCoefficients) {
  qf::dsp::LinearMap map(10, 110, -1.f, 1.f);
  map.setInputRange(0.f, 2.f);
  EXPECT_EQ(map.map(0.0), 110.f);
  EXPECT_EQ(map.map(2.0), 10.f);
}

}  // namespace
