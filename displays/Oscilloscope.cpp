/*
 * Draws a stereo waveform as half-pixel columns, each holding the lowest and highest sample of a
 * fixed number of frames. Draw keeps a strict order: drain the FIFO, pick the first column to
 * show, push new ranges into the per-channel rings, stroke the traces from the rings. The middle
 * steps read the view fields that drain sets. A change of duration or rate goes through
 * applyTimingRule, whose refresh flag makes the next Draw refill the rings completely.
 */
#include "displays/Oscilloscope.h"

#include <algorithm>
#include <limits>

#include "dsp/DenormalGuard.h"
#include "dsp/MinMax.h"
#include "dsp/ZeroCrossingDetector.h"

namespace qf::control {

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::IStrokeOptions;

constexpr double kTriggerCutoff = 20.0;                 // Hz, low-pass before the crossing test
constexpr double kTriggerDamping = 0.7071067811865475;  // 1.0 / sqrt(2.0) as double arithmetic rounds it
constexpr double kDCBlockerCutoff = 10.0;               // Hz
constexpr double kSilenceThreshold = 1e-4;
constexpr double kSilenceHoldSeconds = 0.001;
// Live, the view keeps a margin of 100 ms of older columns, in which the waveform trigger searches.
constexpr double kMarginsPerSecond = 10.0;

// The FIFO's view fields are signed 32-bit, so every count handed to it must fit one.
constexpr std::uint32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Truncates toward zero into a count the FIFO can take; a negative result or NaN counts as 0.
std::uint32_t truncatedCount(double value) {
  // Written as a negation so that NaN, which fails the comparison, also gives 0. Both tests come
  // before the cast, since converting an out-of-range double is undefined.
  if (!(value > 0.0)) return 0;
  if (value >= static_cast<double>(kMaxCount)) return kMaxCount;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// Two columns per pixel: a 400-wide control gets 800. The rings start filled with zero ranges, so
// drawChannel can index every column before audio arrives.
template <std::uint8_t Channels>
Oscilloscope<Channels>::Oscilloscope(const IRECT& bounds, dsp::StereoFifo* source, const design::Style& style,
                                     double sampleRate, double maxDuration, double duration)
    : SignalDisplay<Channels>(bounds, source, sampleRate, maxDuration, duration),
      ControlBase(bounds, iplug::igraphics::kNoParameter, nullptr, style, ""),
      columns(truncatedCount(2.f * (bounds.R - bounds.L))),
      rings(Channels, Ring(columns, ColumnRange{0.0, 0.0})),
      triggerFilter(1, 1, sampleRate, kTriggerCutoff, kTriggerDamping),
      dcBlocker(2, 1, sampleRate, kDCBlockerCutoff),
      silence(kSilenceThreshold,
              static_cast<std::uint64_t>(truncatedCount(sampleRate * kSilenceHoldSeconds))) {
  tracePatterns.reserve(Channels);
  applyTimingRule();
  onStyleChanged();
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::applyTimingRule() {
  // For 1 s at 44100 Hz and 800 columns, 55.125 becomes 55, and getDuration then reports 44000 /
  // 44100, about 0.998 s. The minimum of 1 matters because Draw divides by this count.
  std::uint32_t spc = truncatedCount(this->duration * this->sampleRate / columns);
  if (spc == 0) spc = 1;
  samplesPerColumn = spc;
  refresh = true;
  updateExtraColumns();
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::updateExtraColumns() {
  const double spc = samplesPerColumn;
  if (frozen) {
    // All of the history older than the shown span.
    extraColumns = truncatedCount((this->maxDuration - getDuration()) * this->sampleRate / spc);
  } else {
    // At 48000 Hz with 60 frames per column this gives 80 columns, or 4800 frames. The result
    // depends on frozen, so it must be worked out again when that changes.
    extraColumns = truncatedCount(this->sampleRate / (spc * kMarginsPerSecond));
  }
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::setDuration(double seconds) {
  this->duration = seconds;
  applyTimingRule();
  // A frozen display repaints only when marked dirty.
  SetDirty(false);
}

template <std::uint8_t Channels>
double Oscilloscope<Channels>::getDuration() {
  const std::uint32_t frames = samplesPerColumn * columns;
  return frames / this->sampleRate;
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::setSampleRate(double fs) {
  this->sampleRate = fs;
  triggerFilter.setSampleRate(fs);
  dcBlocker.setSampleRate(fs);
  // The hold length stays the frame count worked out at construction.
  silence.reset();
  applyTimingRule();
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::onStyleChanged() {
  tracePatterns.clear();
  tracePatterns.emplace_back(style.getColor(design::ColorRole::accentDark));
  tracePatterns.emplace_back(style.getColor(design::ColorRole::accent));
}

template <std::uint8_t Channels>
bool Oscilloscope<Channels>::IsDirty() {
  // Live, a visible display always asks for a repaint, because Draw is what drains the FIFO.
  if (frozen) return mDirty;
  return !IsHidden();
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::Draw(IGraphics& g) {
  // The trigger filters can decay through denormal values, which are slow to compute on common
  // processors.
  const dsp::DenormalGuard denormalsOff;

  const std::uint32_t spc = samplesPerColumn;
  const std::uint32_t viewColumns = std::min<std::uint64_t>(std::uint64_t{columns} + extraColumns, kMaxCount);
  const std::uint64_t popped =
      this->source->drain(static_cast<std::int32_t>(viewColumns), static_cast<std::int32_t>(spc));
  const auto newColumns = static_cast<std::uint32_t>(std::min<std::uint64_t>(columns, popped / spc));

  const std::uint32_t offset = findTriggerColumn();
  updateRings(newColumns, offset);

  switch (channelMode) {
    case 1:
      drawChannel(g, 0);
      break;
    case 2:
      drawChannel(g, 1);
      break;
    default:  // both, the right trace over the left
      drawChannel(g, 0);
      drawChannel(g, 1);
      break;
  }
}

template <std::uint8_t Channels>
double Oscilloscope<Channels>::sampleAt(const dsp::StereoFifo& fifo, std::int64_t index,
                                        unsigned channel) const {
  if (index < 0 || index >= static_cast<std::int64_t>(fifo.history.size())) return fifo.defaultFrame[channel];
  return fifo.history[static_cast<std::size_t>(index)][channel];
}

// With both channels shown, their sum drives a single trigger, so the two traces stay aligned in
// time.
template <std::uint8_t Channels>
double Oscilloscope<Channels>::triggerInput(const dsp::StereoFifo& fifo, std::int64_t index) const {
  switch (channelMode) {
    case 1:
      return sampleAt(fifo, index, 0);
    case 2:
      return sampleAt(fifo, index, 1);
    default:
      return sampleAt(fifo, index, 0) + sampleAt(fifo, index, 1);
  }
}

template <std::uint8_t Channels>
std::uint32_t Oscilloscope<Channels>::findTriggerColumn() {
  const std::uint32_t extra = extraColumns;
  if (frozen) {
    double s = scroll;
    // NaN ends up at 0 too. With 2400 extra columns, 0 shows the oldest columns, 1 the newest, and
    // 0.5 starts at column 1200.
    if (!(s > 0.0)) s = 0.0;
    if (s > 1.0) s = 1.0;
    return static_cast<std::uint32_t>(extra * s);
  }
  if (!waveformMode) return extra;

  // Every search starts from rest, so the same history always gives the same column.
  dsp::ZeroCrossingDetector<double> crossings(1);
  for (auto& integrators : triggerFilter.state) integrators = {};
  for (double& v : dcBlocker.x1) v = 0.0;
  for (double& v : dcBlocker.y1) v = 0.0;
  silence.reset();

  const dsp::StereoFifo& fifo = *this->source;
  const std::uint32_t spc = samplesPerColumn;
  const std::uint32_t marginFrames = extra * spc;
  for (std::uint32_t i = 0; i < marginFrames; ++i) {
    const double x = triggerInput(fifo, std::int64_t{fifo.viewStart} + i);
    silence.process(x);
    crossings.process(dcBlocker.process(triggerFilter.process(x, 0), 0));
  }

  // One more zero is fed in just to read the verdict. A last crossing at frame 3000 with 60 frames
  // per column starts the view at column 50, which puts the crossing at the left edge. A quiet
  // margin, or one without a crossing, falls back to the newest columns.
  const bool quiet = silence.process(0.0);
  const auto last = crossings.lastCrossing();
  if (!quiet && last) return static_cast<std::uint32_t>(*last / spc);
  return extra;
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::updateRings(std::uint32_t newColumns, std::uint32_t offset) {
  // Cleared on every draw. Waveform mode recomputes all columns because the trigger may have moved
  // the start. Otherwise pushing only the new ones is enough, since drain moves whole columns and
  // so keeps the earlier column boundaries.
  const bool refreshed = refresh.exchange(false);
  const std::uint32_t n = (waveformMode || refreshed) ? columns : newColumns;
  if (n == 0) return;
  for (unsigned channel = 0; channel < Channels; ++channel) {
    Ring& ring = rings[channel];
    for (std::uint32_t k = 0; k < n; ++k) {
      // With 800 columns, offset 80 and n 13, this runs from 867 to 879, the end of an 880-column
      // view.
      const auto column = static_cast<int>(std::int64_t{columns} + offset - n + k);
      dsp::MinMax<double> range;
      forEachInColumn(*this->source, channel, column, range);
      ring.push_back({range.min, range.max});
    }
  }
}

// Calls function exactly samplesPerColumn times, with the default frame standing in outside the
// history, so a range is never left without a value. With 60 frames and start -20, it passes 20
// defaults, then history frames 0 to 39.
template <std::uint8_t Channels>
void Oscilloscope<Channels>::forEachInColumn(const dsp::StereoFifo& fifo, unsigned channel, int column,
                                             dsp::NumericFunctionObject<double, double>& function) {
  const std::int64_t spc = fifo.samplesPerColumn;
  const std::int64_t start = std::int64_t{column} * spc + fifo.viewStart;
  const std::int64_t end = start + spc;
  const auto size = static_cast<std::int64_t>(fifo.history.size());
  // Only the part of the column inside the history is read from it.
  const std::int64_t first = std::clamp<std::int64_t>(start, 0, size);
  const std::int64_t last = std::clamp<std::int64_t>(end, 0, size);
  const std::int64_t leading = std::clamp<std::int64_t>(first - start, 0, spc);
  const std::int64_t inside = std::max<std::int64_t>(last - first, 0);
  const double outside = fifo.defaultFrame[channel];
  for (std::int64_t i = 0; i < leading; ++i) function(outside);
  for (std::int64_t i = first; i < first + inside; ++i)
    function(fifo.history[static_cast<std::size_t>(i)][channel]);
  for (std::int64_t i = leading + inside; i < spc; ++i) function(outside);
}

template <std::uint8_t Channels>
void Oscilloscope<Channels>::drawChannel(IGraphics& g, unsigned channel) {
  g.PathClear();
  const Ring& ring = rings[channel];
  const double k = gain;
  const double left = mRECT.L;
  const dsp::LinearMap& y = this->yMap;
  // Starts at 1 since each step joins a column to the one before it. With 800 columns the last xb
  // is left + 400, the right edge of a 400-wide control.
  for (std::uint32_t i = 1; i < columns; ++i) {
    const ColumnRange& a = ring[i - 1];
    const ColumnRange& b = ring[i];
    const auto xb = static_cast<float>(left + 0.5 * i + 0.5);
    const auto xa = static_cast<float>(left + 0.5 * i);
    // Lower edge back to the older column, its vertical span, upper edge forward again.
    g.PathMoveTo(xb, y.map(k * b.min));
    g.PathLineTo(xa, y.map(k * a.min));
    g.PathLineTo(xa, y.map(k * a.max));
    g.PathLineTo(xb, y.map(k * b.max));
  }
  g.PathStroke(tracePatterns[channel], 1.f, IStrokeOptions(), nullptr);
}

// The template bodies live in this source file, so other units can link only the two-channel
// version instantiated here.
template class Oscilloscope<2>;

}  // namespace qf::control
