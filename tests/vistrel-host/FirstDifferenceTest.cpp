// The demo's bit-exact check: a block that came back is compared bit for bit, not by value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tools/vistrel-host/SignalPlayer.h"

using namespace vistrel::host;

namespace {

// Copies both input channels to outputs, overwrites at most one output sample and returns what
// firstDifference reports for the pair. A negative frame changes nothing, channel 0 means left and
// any other value right. The frame count comes from left, so right must be at least as long. The
// test below runs each case through it as double and as float.
template <class Sample>
std::optional<SampleDifference> compare(std::vector<Sample> left, std::vector<Sample> right, int frame,
                                        int channel, Sample changed) {
  std::vector<Sample> outLeft = left, outRight = right;
  if (frame >= 0) (channel == 0 ? outLeft : outRight)[frame] = changed;
  const Sample* in[] = {left.data(), right.data()};
  const Sample* out[] = {outLeft.data(), outRight.data()};
  return firstDifference<Sample>(in, out, 2, static_cast<int>(left.size()));
}

TEST(FirstDifference, FindsTheFirstChangedBitAtEitherSampleSize) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> in;
    int frame, channel;
    double out;
    bool differs;
  };
  // The last two cases tell bits from values: -0.0 equals 0.0 yet differs in its sign bit, while a
  // NaN is unequal to itself yet has the same bits here.
  const std::vector<Case> cases = {
      {"unchanged", {0.1, -0.2, 0.3, 0.4}, -1, 0, 0.0, false},
      {"one value on the right", {0.1, -0.2, 0.3, 0.4}, 2, 1, 0.5, true},
      {"minus zero for zero", {0.0, 0.0, 0.0, 0.0}, 1, 0, -0.0, true},
      {"the same NaN back", {nan, nan, nan, nan}, 3, 0, nan, false},
  };
  for (const Case& c : cases) {
    const auto wide = compare<double>(c.in, c.in, c.frame, c.channel, c.out);
    // Narrowed before the outputs are copied from it, so rounding 0.1 to float does not count as a
    // difference.
    std::vector<float> narrowIn(c.in.begin(), c.in.end());
    const auto narrow = compare<float>(narrowIn, narrowIn, c.frame, c.channel, static_cast<float>(c.out));
    for (const auto& found : {wide, narrow}) {
      ASSERT_EQ(found.has_value(), c.differs) << c.what;
      if (found) {
        EXPECT_EQ(found->frame, c.frame) << c.what;
        EXPECT_EQ(found->channel, c.channel) << c.what;
      }
    }
  }
}

}  // namespace
