/*
 * Checks a detector that answers true once a run of quiet samples reaches the hold length,
 * counting the sample just given. A sample beyond the threshold, of either sign, or a reset starts
 * the run again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "dsp/SilenceDetector.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SilenceCase {
  const char* name;
  std::uint64_t holdSamples;
  std::vector<double> samples;
  // One answer per sample, in the same order.
  std::vector<bool> results;
};

void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class SilenceDetectorCases : public testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceDetectorCases, ReportsARunOfQuietSamplesLongEnough) {
  qf::dsp::SilenceDetector detector(1e-4, GetParam().holdSamples);
  std::vector<bool> results;
  for (double x : GetParam().samples) results.push_back(detector.process(x));
  EXPECT_EQ(results, GetParam().results);
}

// With a hold of 3, the third quiet sample already answers true. A magnitude equal to the
// threshold is quiet, and a hold of 0 answers true even for 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SilenceDetectorCases,
    testing::Values(SilenceCase{"loudThenQuiet", 3, {0.5, 0, 0, 0}, {false, false, false, true}},
                    SilenceCase{"loudSampleRestartsTheCount",
                                3,
                                {0, 0, 0, 0.001, 0, 0, 0},
                                {false, false, true, false, false, false, true}},
                    SilenceCase{"negativeLoudSample", 2, {0, 0, -0.001, 0}, {false, true, false, false}},
                    SilenceCase{"exactlyThresholdIsQuiet", 2, {1e-4, -1e-4}, {false, true}},
                    SilenceCase{"notANumberIsQuiet", 2, {kNaN, kNaN}, {false, true}},
                    SilenceCase{"noHoldIsAlwaysQuiet", 0, {0.5, 0, kNaN}, {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SilenceDetector, ResetRestartsTheCount) {
  qf::dsp::SilenceDetector detector(1e-4, 2);
  EXPECT_FALSE(detector.process(0.0));
  // Without this, the next sample would complete the run of two and answer true.
  detector.reset();
  EXPECT_FALSE(detector.process(0.0));
  EXPECT_TRUE(detector.process(0.0));
}

}  // namespace
