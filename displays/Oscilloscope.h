#pragma once
// The oscilloscope: shows the latest seconds of the stereo signal that the plug-in captures into its
// oscilloscope FIFO, as a scrolling envelope or as a waveform steadied on falling zero crossings, live or
// frozen for scroll-back through the FIFO's history. Each view column is condensed to its {min, max} per
// channel into one ring per channel, and each shown channel is stroked as one outline. The editor builds
// one per window opening and steers it through the public fields; the graphics context owns it, the
// plug-in owns the FIFO.
//
// Threads: everything runs on the main thread, the editor's field writes included; the atomic fields are
// atomic because the editor may write them from callbacks that the plug-in's reset brings over.

#include <atomic>
#include <boost/circular_buffer.hpp>
#include <cstdint>
#include <vector>

#include "controls/ControlBase.h"
#include "core/StereoFifo.h"
#include "displays/SignalDisplay.h"
#include "dsp/DCBlocker.h"
#include "dsp/NumericFunctionObject.h"
#include "dsp/SilenceDetector.h"
#include "dsp/StateVariableFilter.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IPattern.h"

namespace qf::control {

template <std::uint8_t Channels>
class Oscilloscope : public SignalDisplay<Channels>, public ControlBase {
  // Each channel is one side of the StereoFifo's frames.
  static_assert(Channels == 2, "the oscilloscope reads stereo frames");

 public:
  // The raw sample range of one view column on one channel.
  struct ColumnRange {
    double min;
    double max;
  };
  using Ring = boost::circular_buffer<ColumnRange>;

  // Two view columns per point of the bounds' width; the timing rule runs for `duration`. [main thread]
  Oscilloscope(const iplug::igraphics::IRECT& bounds, dsp::StereoFifo* source, const design::Style& style,
               double sampleRate, double maxDuration, double duration);
  ~Oscilloscope() override = default;

  // Stores the span asked for, runs the timing rule and marks the control dirty (a frozen view redraws
  // too). [main thread]
  void setDuration(double seconds) override;
  // Returns the span shown: samplesPerColumn × columns frames, in seconds. [main thread]
  double getDuration() override;
  // Stores the rate, returns the trigger filters and the silence detector to rest for it and runs the
  // timing rule; never while a frame is drawn. [main thread]
  void setSampleRate(double fs) override;
  // Rebuilds the trace patterns: accentDark for the left channel, accent for the right. [main thread]
  void onStyleChanged() override;

  // One frame: drain whole columns, pick the first shown column, update the rings, stroke the shown
  // channels. Allocates nothing. [main thread]
  void Draw(iplug::igraphics::IGraphics& g) override;
  // Live: true unless hidden. Frozen: only when something marked the control dirty. [main thread]
  bool IsDirty() override;

  // The steps of a frame, run after the drain. Each reads only the FIFO's history; frames the view asks
  // for before its oldest frame read as the FIFO's default frame, the silence the history started with.
  //
  // Returns the first shown view column, 0 ≤ offset ≤ extraColumns. [main thread]
  std::uint32_t findTriggerColumn();
  // Sets extraColumns for the frozen state and the current samples per column: frozen, the history
  // older than the shown span; live, the trigger's margin of a tenth of a second. [main thread]
  void updateExtraColumns();
  // Appends the window's newest columns (every column in waveform mode or after a refresh) to both
  // rings. [main thread]
  void updateRings(std::uint32_t newColumns, std::uint32_t offset);
  // Calls `function` on each sample of `channel` (0 or 1) in view column `column`. [main thread]
  void forEachInColumn(const dsp::StereoFifo& fifo, unsigned channel, int column,
                       dsp::NumericFunctionObject<double, double>& function);
  // Builds and strokes the outline of one channel's ring. [main thread]
  void drawChannel(iplug::igraphics::IGraphics& g, unsigned channel);

  std::uint32_t columns;
  std::vector<Ring> rings;  // per channel, `columns` entries, the leftmost shown column first
  dsp::StateVariableFilter<double, 1> triggerFilter;
  dsp::DCBlocker<double, 1> dcBlocker;
  dsp::SilenceDetector silence;
  std::vector<iplug::igraphics::IPattern> tracePatterns;  // per channel
  std::atomic<bool> waveformMode{false};
  std::atomic<bool> frozen{false};
  std::atomic<bool> refresh{true};  // rebuild every column on the next frame
  int channelMode = 1;              // 1 left, 2 right, 3 both
  std::atomic<std::uint32_t> extraColumns{0};
  std::atomic<std::uint32_t> samplesPerColumn{1};
  std::atomic<double> gain{1.0};
  std::atomic<double> scroll{1.0};  // while frozen: 0 the oldest view, 1 the newest

 private:
  void applyTimingRule();
  double sampleAt(const dsp::StereoFifo& fifo, std::int64_t index, unsigned channel) const;
  double triggerInput(const dsp::StereoFifo& fifo, std::int64_t index) const;
};

extern template class Oscilloscope<2>;

}  // namespace qf::control
