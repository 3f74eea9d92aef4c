#pragma once
// Finds zero crossings in a stream fed one sample at a time and remembers the index of the latest. The
// sign is the sign bit, so -0.0 counts as negative; the first sample never completes a rising, falling or
// either-way crossing. The trigger search makes one on its stack per run.

#include <cmath>
#include <cstdint>
#include <optional>

namespace qf::dsp {

template <typename Sample>
class ZeroCrossingDetector {
 public:
  // 0 rising (negative to non-negative), 1 falling (non-negative to negative), 2 either way; any other
  // value reports every sample.
  explicit ZeroCrossingDetector(int mode) : mode(mode), lastNegative(mode == 1) {}

  // Returns whether `x` completes a crossing of the configured kind.
  bool process(const Sample& x) {
    const bool previous = lastNegative;
    const bool negative = std::signbit(x);
    lastNegative = negative;
    bool crossing;
    switch (mode) {
      case 0:
        crossing = previous && !negative;
        break;
      case 1:
        crossing = !previous && negative;
        break;
      case 2:
        crossing = previous != negative && count > 0;
        break;
      default:
        crossing = true;
        break;
    }
    if (crossing) lastCrossingIndex = count;
    ++count;
    return crossing;
  }

  // The index (from 0) of the sample that completed the latest crossing; empty before the first.
  std::optional<std::uint64_t> lastCrossing() const { return lastCrossingIndex; }

  std::uint64_t count = 0;
  std::optional<std::uint64_t> lastCrossingIndex;
  int mode;
  bool lastNegative;
};

}  // namespace qf::dsp
