#pragma once
// Maps a signal value to a pixel position: inMin lands on outAtMin and inMax on outAtMax, and values
// outside the input range land outside the output range (no clamping). The coefficients are floats; the
// mapping itself is worked in double.

#include <cstdint>

namespace qf::dsp {

class LinearMap {
 public:
  LinearMap(int outAtMax, int outAtMin, float inMin, float inMax)
      : inMin(inMin), inMax(inMax), outAtMax(outAtMax), outAtMin(outAtMin) {
    recompute();
  }

  void recompute() {
    // Widened so that output ends far apart cannot overflow; the difference itself is unchanged.
    const std::int64_t outSpan = std::int64_t{outAtMax} - std::int64_t{outAtMin};
    slope = static_cast<float>(outSpan) / (inMax - inMin);
    intercept = static_cast<float>(outAtMin) - slope * inMin;
  }

  void setInputRange(float newInMin, float newInMax) {
    inMin = newInMin;
    inMax = newInMax;
    recompute();
  }

  float map(double x) const {
    return static_cast<float>(static_cast<double>(slope) * x + static_cast<double>(intercept));
  }

  float inMin;
  float inMax;
  float slope = 0.f;
  float intercept = 0.f;
  std::int32_t outAtMax;
  std::int32_t outAtMin;
};

}  // namespace qf::dsp
