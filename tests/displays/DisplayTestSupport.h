#pragma once
// Shared by the display tests: the styles the editor gives the displays, the editor's rectangles and
// rate, and signals pushed into a real StereoFifo.

#include <cmath>
#include <cstdint>
#include <functional>

#include "core/StereoFifo.h"
#include "design/Design.h"
#include "design/EditorConstants.h"
#include "displays/SignalMeter.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {

using dsp::StereoFifo;

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;
// The editor's oscilloscope area and meter cell.
inline constexpr IRECT kScopeBounds{0.f, 48.f, 832.f, 304.f};
inline constexpr IRECT kMeterBounds{56.f, 379.f, 248.f, 405.f};
// The style the editor builds for the oscilloscope.
inline constexpr design::Style kInlineStyle{
    Vistrel::defaultColors, design::text::label, design::text::value, 1.f, 0.f, true, true,
};

// Pushes `count` frames, frame i being signal(first + i); fails the test if the queue drops one.
inline void pushFrames(StereoFifo& fifo, std::int64_t first, std::int64_t count,
                       const std::function<StereoFifo::Frame(std::int64_t)>& signal) {
  for (std::int64_t i = first; i < first + count; ++i) ASSERT_TRUE(fifo.push(signal(i)));
}

// A sine of `hz` and `amplitude` on the left channel, silence on the right, at kRate.
inline std::function<StereoFifo::Frame(std::int64_t)> leftSine(double hz, double amplitude) {
  return [=](std::int64_t n) {
    return StereoFifo::Frame{amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(n) / kRate), 0.0};
  };
}

// The ballistics the editor gives the meter when its window opens.
inline void applyEditorBallistics(SignalMeter<2>& meter) {
  const double fs = meter.sampleRate;
  meter.fallRate = 200.0;
  meter.riseRate = 1100.0;
  meter.riseCoef = std::pow(10.0, 1100.0 / fs * 0.05);
  meter.fallCoef = std::pow(10.0, -200.0 / fs * 0.05);
  meter.rangeMinDb = -72.0;
  meter.rangeMaxDb = 10.0;
  meter.floorLevel = std::pow(10.0, -3.6);
  meter.holdSamples = static_cast<std::uint64_t>(fs * 750 * 0.001);
}

}  // namespace qf::control::test
