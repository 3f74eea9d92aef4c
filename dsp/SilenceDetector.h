#pragma once
// Tells whether a stream fed one sample at a time has stayed quiet (magnitude at or below the threshold,
// or not a number) for at least `holdSamples` samples in a row. The oscilloscope owns one for its trigger
// search.

#include <cmath>
#include <cstdint>

namespace qf::dsp {

class SilenceDetector {
 public:
  SilenceDetector(double threshold, std::uint64_t holdSamples)
      : threshold(threshold), holdSamples(holdSamples) {}

  void setThreshold(double value) { threshold = value; }
  void setHoldSamples(std::uint64_t value) { holdSamples = value; }
  void reset() { count = 0; }

  // Returns whether the run of quiet samples ending with `x` is long enough; always true for a hold of 0.
  bool process(double x) {
    if (holdSamples == 0) return true;
    // Written as "loud" so that NaN, which fails every comparison, counts as quiet.
    if (std::fabs(x) > threshold) {
      count = 0;
      return false;
    }
    ++count;
    return count >= holdSamples;
  }

  double threshold;
  std::uint64_t holdSamples;
  std::uint64_t count = 0;
};

}  // namespace qf::dsp
