/*
 * Metering advances only inside Draw: new frames are taken from the FIFO, each is run through
 * processFrame, and then the bars are painted from the resulting level and hold. Ballistic time is
 * therefore counted in audio frames, not redraws, and a Draw with no new frames leaves the levels
 * as they were. OnInit must run before the first Draw because it fills the rectangles that Draw
 * and channelReadout use.
 */
#include "displays/SignalMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf::control {

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

// Must stay above zero: the level moves only by multiplication, so from 0 it could never rise.
constexpr double kStartLevel = 1e-4;  // -80 dB
constexpr double kDefaultHoldMilliseconds = 500.0;
constexpr float kReadoutGap = 2.f;  // between a readout and its bar
constexpr const char* kWidestReadout = "-99.9";

// Amplitude decibels, 20 per decade: -20 dB gives 0.1 and 0 dB gives 1.0.
double dbToLevel(double db) { return std::pow(10.0, db * 0.05); }

IRECT moved(const IRECT& r, float dx, float dy) { return r.GetTranslated(dx, dy); }

}  // namespace

// riseCoef and fallCoef read the in-class defaults of riseRate and fallRate, which works because
// those members are declared before them; keep that order. At 48000 Hz, 50 dB/s becomes a factor
// of about 1.00012 per frame, and the hold lasts 24000 frames.
template <std::uint8_t Channels>
SignalMeter<Channels>::SignalMeter(const IRECT& bounds, int paramIdx, dsp::StereoFifo* source,
                                   int orientation, const design::Style& style, double sampleRate,
                                   const std::array<std::string, Channels>& labels)
    : ControlBase(bounds, paramIdx, nullptr, style, ""),
      source(source),
      channelLabels(labels),
      barRects{},
      channelLabelRects{},
      readoutRects{},
      sampleRate(sampleRate),
      riseCoef(dbToLevel(riseRate / sampleRate)),
      fallCoef(dbToLevel(-fallRate / sampleRate)),
      holdSamples(static_cast<std::uint64_t>(sampleRate * kDefaultHoldMilliseconds * 0.001)),
      orientation(orientation) {
  level.fill(kStartLevel);
  hold.fill(kStartLevel);
  peak.fill(0.0);
  holdCount.fill(0);
}

template <std::uint8_t Channels>
void SignalMeter<Channels>::OnInit() {
  IGraphics& g = *GetUI();
  const IRECT w = widgetBounds;
  const float width = w.W();
  const float height = w.H();
  const float gap = style.labelGap;

  // The box of the widest expected readout, placed about the origin as the value text aligns it.
  IRECT m;
  g.MeasureText(style.valueText, kWidestReadout, m);

  if (orientation == 1) {
    // One unit is taken off each side of a bar, leaving two between neighbours: a height of 40
    // gives bars at 1..19 and 21..39.
    barRects[0] = IRECT(w.L, w.T + 1.f, w.R, w.T + height / 2.f - 1.f);
    barRects[1] = IRECT(w.L, w.T + height / 2.f + 1.f, w.R, w.B - 1.f);
    // Emptied first so that an earlier labelBounds cannot widen the union below.
    labelBounds = IRECT();
    for (unsigned c = 0; c < Channels; ++c) {
      IRECT box;
      const float labelWidth = g.MeasureText(style.labelText, channelLabels[c].c_str(), box);
      const IRECT& bar = barRects[c];
      channelLabelRects[c] = IRECT(bar.L - labelWidth - gap, bar.T, bar.L - gap, bar.B);
      labelBounds = labelBounds.Union(channelLabelRects[c]);
    }
    readoutRects[0] = moved(m, barRects[0].L, barRects[0].T - kReadoutGap - m.B);
    readoutRects[1] = moved(m, barRects[1].L, barRects[1].B + kReadoutGap + m.B);
    // The readout's origin travels with the marker as far as the bar's right end, so the control
    // must reach m.R beyond it or a full-scale readout would fall outside.
    SetRECT(IRECT(labelBounds.L, readoutRects[0].T, barRects[0].R + m.R, readoutRects[1].B));
  } else {
    const IRECT band(w.L, w.B + gap, w.R, w.B + gap + style.labelText.mSize);
    labelBounds = band;
    barRects[0] = IRECT(w.L + 1.f, w.T, w.L + width / 2.f - 1.f, w.B);
    barRects[1] = IRECT(w.L + width / 2.f + 1.f, w.T, w.R - 1.f, w.B);
    channelLabelRects[0] = IRECT(band.L, band.T, band.MW(), band.B);
    channelLabelRects[1] = IRECT(band.MW(), band.T, band.R, band.B);
    readoutRects[0] = moved(m, barRects[0].L - kReadoutGap - m.R, w.B);
    readoutRects[1] = moved(m, barRects[1].R + kReadoutGap + m.R, w.B);
    SetRECT(IRECT(readoutRects[0].L, barRects[0].T - m.B, readoutRects[1].R, band.B));
  }
}

// Draw is the only place where the FIFO is drained, so a visible meter has to keep asking for
// redraws even when its picture is unchanged.
template <std::uint8_t Channels>
bool SignalMeter<Channels>::IsDirty() {
  return !IsHidden();
}

template <std::uint8_t Channels>
void SignalMeter<Channels>::processFrame(const dsp::StereoFifo::Frame& frame) {
  for (unsigned c = 0; c < Channels; ++c) {
    // A NaN fails the comparison and leaves the peak alone.
    const double a = std::fabs(frame[c]);
    if (a > peak[c]) peak[c] = a;

    // The peak stays latched while the level climbs, so even a one-sample click is followed to its
    // full height. From 1e-4 to 1.0 at 50 dB/s, that takes 1.6 seconds.
    if (peak[c] > level[c]) {
      level[c] = std::min(level[c] * riseCoef, peak[c]);
    } else if (level[c] > floorLevel) {
      // Clearing the peak with every falling step lets the next sample alone decide whether the
      // level turns upwards again.
      level[c] *= fallCoef;
      peak[c] = 0.0;
    }

    // The count keeps growing once it passes holdSamples, so the hold then falls on every frame
    // until the level meets it. With the default rates, it starts 500 ms late and trails a
    // steadily falling level by 25 dB.
    if (level[c] >= hold[c]) {
      hold[c] = level[c];
      holdCount[c] = 0;
    } else if (++holdCount[c] > holdSamples) {
      hold[c] *= fallCoef;
    }
  }
}

template <std::uint8_t Channels>
typename SignalMeter<Channels>::Readout SignalMeter<Channels>::channelReadout(IGraphics& g, unsigned c) {
  g.DrawText(style.labelText, channelLabels[c].c_str(), channelLabelRects[c]);

  const double bottom = dbToLevel(rangeMinDb);
  // Testing against the range bottom before taking the logarithm keeps the fractions from going
  // negative.
  const double holdDb = hold[c] < bottom ? rangeMinDb : 20.0 * std::log10(hold[c]);
  const double levelDb = level[c] < bottom ? rangeMinDb : 20.0 * std::log10(level[c]);
  // Negative for a normal range, as are the numerators below, so the fractions come out positive:
  // over -80..0 dB, a level of -20 dB gives -60 / -80 = 0.75.
  const double d = rangeMinDb - rangeMaxDb;
  Readout r;
  r.holdDb = holdDb;
  r.levelFrac = std::min((rangeMinDb - levelDb) / d, 1.0);
  r.holdFrac = std::min((rangeMinDb - holdDb) / d, 1.0);
  r.text = holdDb > rangeMinDb ? toFixedString(holdDb, 1) : "-Inf";
  return r;
}

template <std::uint8_t Channels>
void SignalMeter<Channels>::Draw(IGraphics& g) {
  // The history is always full, so its size is its capacity; a view of it all, one frame per column.
  const std::size_t size = source->history.size();
  // Clamped before the cast, since a larger size would not fit the signed column count.
  const auto viewColumns =
      static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
  const std::uint64_t drained = source->drain(viewColumns, 1);
  // When more frames arrived than the history holds, only the newest it still holds are analysed.
  for (std::size_t k = size - std::min<std::uint64_t>(drained, size); k < size; ++k)
    processFrame(source->history[k]);

  const IRECT& w = widgetBounds;
  const bool horizontal = orientation == 1;
  const double len = horizontal ? w.W() : w.H();
  // With a top of 0 dB, the mark sits at the very end of the bar; with a top of +20 dB, it would
  // sit at 80 / 100 of the length.
  const double zeroPos = rangeMinDb / (rangeMinDb - rangeMaxDb) * len;
  const auto background = style.getColor(design::ColorRole::meterBackground);
  const auto accentDark = style.getColor(design::ColorRole::accentDark);
  const auto frameLine = style.getColor(design::ColorRole::frameLine);

  for (unsigned c = 0; c < Channels; ++c) {
    const Readout r = channelReadout(g, c);
    const IRECT& bar = barRects[c];
    const auto levelPos = static_cast<float>(r.levelFrac * len);
    const auto holdPos = static_cast<float>(r.holdFrac * len);
    const auto zero = static_cast<float>(zeroPos);
    g.FillRect(background, bar);
    if (horizontal) {
      g.FillRect(accentDark, IRECT(bar.L, bar.T, bar.L + levelPos, bar.B));
      g.DrawLine(accentDark, w.L + holdPos, bar.T, w.L + holdPos, bar.B, nullptr, 1.f);
      g.DrawLine(frameLine, w.L + zero, bar.T, w.L + zero, bar.B, nullptr, 1.f);
      g.DrawText(style.valueText, r.text.c_str(), moved(readoutRects[c], holdPos, 0.f));
    } else {
      g.FillRect(accentDark, IRECT(bar.L, bar.B - levelPos, bar.R, bar.B));
      g.DrawLine(accentDark, bar.L, w.B - holdPos, bar.R, w.B - holdPos, nullptr, 1.f);
      g.DrawLine(frameLine, bar.L, w.B - zero, bar.R, w.B - zero, nullptr, 1.f);
      g.DrawText(style.valueText, r.text.c_str(), moved(readoutRects[c], 0.f, -holdPos));
    }
  }
}

// The header declares this instantiation extern, so the member definitions here are emitted once
// for all users of the class.
template class SignalMeter<2>;

}  // namespace qf::control
