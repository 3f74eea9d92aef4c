/*
 * Runs the detector over short sequences, as double and as float, and compares the indexes at
 * which process answers true. The last crossing and the number of samples seen are checked at the
 * end of each sequence.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/ZeroCrossingDetector.h"

namespace {

struct CrossingCase {
  const char* name;
  int mode;
  std::vector<double> samples;
  std::vector<std::uint64_t> crossings;  // indexes of the samples that complete one
};

// The sign bit decides, so 0.0 counts as positive and -0.0 as negative. In
// risingFirstSampleNegative the -0.0 at index 3 is a fall, which lets 0.2 complete a rise at index
// 4. The first sample has no predecessor and completes nothing, except in the unknown mode.
const std::vector<CrossingCase> kCases{
    {"fallingWorkedExample", 1, {0.5, -0.5, -0.2, 0.3, -0.1}, {1, 4}},
    {"fallingFirstSampleNegative", 1, {-0.5, 0.5, -0.5}, {2}},
    {"fallingOntoNegativeZero", 1, {0.5, -0.0}, {1}},
    {"fallingNone", 1, {0.5, 0.0, 0.25}, {}},
    {"risingFirstSampleNegative", 0, {-0.5, 0.5, 0.0, -0.0, 0.2}, {1, 4}},
    {"risingFirstSamplePositive", 0, {0.5, -0.5, 0.5}, {2}},
    {"eitherFirstSampleNegative", 2, {-0.5, 0.5, -0.5}, {1, 2}},
    {"eitherFirstSamplePositive", 2, {0.5, -0.5}, {1}},
    {"unknownModeEverySample", 7, {0.1, 0.2, -0.3}, {0, 1, 2}},
};

template <typename Sample>
class ZeroCrossingDetectorCases : public testing::Test {};

using SampleTypes = testing::Types<double, float>;
TYPED_TEST_SUITE(ZeroCrossingDetectorCases, SampleTypes);

TYPED_TEST(ZeroCrossingDetectorCases, ReportsCrossingsOfTheConfiguredKind) {
  for (const CrossingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    qf::dsp::ZeroCrossingDetector<TypeParam> detector(c.mode);
    std::vector<std::uint64_t> found;
    for (std::uint64_t i = 0; i < c.samples.size(); ++i) {
      // Converting to float keeps the sign of -0.0, which fallingOntoNegativeZero relies on.
      if (detector.process(static_cast<TypeParam>(c.samples[i]))) found.push_back(i);
    }
    EXPECT_EQ(found, c.crossings);
    const std::optional<std::uint64_t> last =
        c.crossings.empty() ? std::nullopt : std::optional<std::uint64_t>(c.crossings.back());
    EXPECT_EQ(detector.lastCrossing(), last);
    EXPECT_EQ(detector.count, c.samples.size());
  }
}

}  // namespace
