// The peak meter on a real FIFO and an offscreen context: its layout in both orientations, the
// ballistics frame by frame, and the bars, markers and readouts it draws.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "displays/SignalMeter.h"
#include "tests/displays/DisplayTestSupport.h"

namespace qf::control::test {
namespace {

using Meter = SignalMeter<2>;

struct MeterRig {
  explicit MeterRig(const IRECT& bounds = kMeterBounds, int orientation = 1)
      : ctx(320, 440), fifo(11025, {0.0, 0.0}) {
    meter = ctx.attach(new Meter(bounds, -1, &fifo, orientation, Vistrel::meterStyle, kRate, {"L", "R"}));
  }
  void editorSettings() { applyEditorBallistics(*meter); }
  // Pushes the frames {x, x} and draws one frame.
  void feed(std::initializer_list<double> xs) {
    for (double x : xs) ASSERT_TRUE(fifo.push({x, x}));
    ctx.g().ProcessFrame();
  }
  void feedZeros(std::int64_t count) {
    pushFrames(fifo, 0, count, [](std::int64_t) { return StereoFifo::Frame{0.0, 0.0}; });
    ctx.g().ProcessFrame();
  }

  ControlContext ctx;
  StereoFifo fifo;
  Meter* meter;
};

TEST(SignalMeter, ConstructionStartsBothChannelsAtTheBottom) {
  MeterRig rig;
  const Meter& m = *rig.meter;
  EXPECT_DOUBLE_EQ(m.riseCoef, std::pow(10.0, 50.0 / kRate * 0.05));
  EXPECT_DOUBLE_EQ(m.fallCoef, std::pow(10.0, -50.0 / kRate * 0.05));
  EXPECT_EQ(m.holdSamples, 22050u);
  EXPECT_EQ(m.rangeMinDb, -80.0);
  EXPECT_EQ(m.rangeMaxDb, 0.0);
  for (unsigned c = 0; c < 2; ++c) {
    EXPECT_EQ(m.level[c], 1e-4);
    EXPECT_EQ(m.hold[c], 1e-4);
    EXPECT_EQ(m.peak[c], 0.0);
    EXPECT_EQ(m.holdCount[c], 0u);
  }
}

TEST(SignalMeter, HorizontalLayoutStacksTheBarsWithLabelsLeftAndReadoutsAboveAndBelow) {
  MeterRig rig;
  const Meter& m = *rig.meter;
  EXPECT_EQ(m.barRects[0], IRECT(56.f, 380.f, 248.f, 391.f));
  EXPECT_EQ(m.barRects[1], IRECT(56.f, 393.f, 248.f, 404.f));
  for (unsigned c = 0; c < 2; ++c) {
    const IRECT& label = m.channelLabelRects[c];
    EXPECT_EQ(label.R, 48.f);  // the label gap of 8 before the bar
    EXPECT_GT(label.W(), 0.f);
    EXPECT_EQ(label.T, m.barRects[c].T);
    EXPECT_EQ(label.B, m.barRects[c].B);
    EXPECT_FLOAT_EQ(m.readoutRects[c].MW(), 56.f);  // centred over the bar's start
  }
  EXPECT_FLOAT_EQ(m.readoutRects[0].B, 378.f);
  EXPECT_FLOAT_EQ(m.readoutRects[1].T, 406.f);

  const float halfReadout = m.readoutRects[0].W() / 2.f;
  const float left = std::min(m.channelLabelRects[0].L, m.channelLabelRects[1].L);
  const IRECT expected(left, m.readoutRects[0].T, 248.f + halfReadout, m.readoutRects[1].B);
  EXPECT_FLOAT_EQ(m.GetRECT().L, expected.L);
  EXPECT_FLOAT_EQ(m.GetRECT().T, expected.T);
  EXPECT_FLOAT_EQ(m.GetRECT().R, expected.R);
  EXPECT_FLOAT_EQ(m.GetRECT().B, expected.B);
  EXPECT_EQ(m.GetTargetRECT(), kMeterBounds);
}

TEST(SignalMeter, AnyOtherOrientationSetsVerticalBarsWithLabelsUnderneath) {
  for (const int orientation : {0, 2, -1}) {
    SCOPED_TRACE(orientation);
    const IRECT bounds(100.f, 100.f, 140.f, 300.f);
    MeterRig rig(bounds, orientation);
    const Meter& m = *rig.meter;
    EXPECT_EQ(m.barRects[0], IRECT(101.f, 100.f, 119.f, 300.f));
    EXPECT_EQ(m.barRects[1], IRECT(121.f, 100.f, 139.f, 300.f));
    EXPECT_EQ(m.channelLabelRects[0], IRECT(100.f, 308.f, 120.f, 326.f));
    EXPECT_EQ(m.channelLabelRects[1], IRECT(120.f, 308.f, 140.f, 326.f));
    EXPECT_FLOAT_EQ(m.readoutRects[0].R, 99.f);
    EXPECT_FLOAT_EQ(m.readoutRects[1].L, 141.f);
    EXPECT_FLOAT_EQ(m.readoutRects[0].MH(), 300.f);
    const float halfHeight = m.readoutRects[0].H() / 2.f;
    EXPECT_FLOAT_EQ(m.GetRECT().L, m.readoutRects[0].L);
    EXPECT_FLOAT_EQ(m.GetRECT().T, 100.f - halfHeight);
    EXPECT_FLOAT_EQ(m.GetRECT().R, m.readoutRects[1].R);
    EXPECT_FLOAT_EQ(m.GetRECT().B, 326.f);
    EXPECT_EQ(m.GetTargetRECT(), bounds);
  }
}

TEST(SignalMeter, SingleFullScaleSampleIsReachedWithoutOvershootThenReleased) {
  MeterRig rig;
  rig.editorSettings();
  Meter& m = *rig.meter;
  // What the level must be after each frame: one rise step per frame, capped at the peak.
  double expected = 1e-4;
  std::int64_t framesToTop = 0;
  for (; expected < 1.0; ++framesToTop) expected = std::min(expected * m.riseCoef, 1.0);
  ASSERT_GT(framesToTop, 1000);
  double afterThousand = 1e-4;
  for (int i = 0; i < 1000; ++i) afterThousand *= m.riseCoef;

  rig.feed({1.0});
  rig.feedZeros(999);
  EXPECT_DOUBLE_EQ(m.level[0], afterThousand);
  EXPECT_EQ(m.peak[0], 1.0);

  rig.feedZeros(framesToTop - 1000);
  EXPECT_EQ(m.level[0], 1.0);
  EXPECT_EQ(m.peak[0], 1.0);
  EXPECT_EQ(m.hold[0], 1.0);

  rig.feedZeros(1);
  EXPECT_EQ(m.level[0], m.fallCoef);
  EXPECT_EQ(m.peak[0], 0.0);
  EXPECT_EQ(m.hold[0], 1.0);
  EXPECT_EQ(m.level[1], m.level[0]);
}

TEST(SignalMeter, LevelAtTheFloorStaysAndKeepsItsPeak) {
  MeterRig rig;
  Meter& m = *rig.meter;
  m.level = {m.floorLevel, m.floorLevel * 1.0001};
  m.peak = {m.floorLevel / 2, 0.0};
  rig.feedZeros(100);
  EXPECT_EQ(m.level[0], m.floorLevel);
  EXPECT_EQ(m.peak[0], m.floorLevel / 2);
  // Above the floor it falls until it is at or under it, then stops.
  EXPECT_LE(m.level[1], m.floorLevel);
  EXPECT_GT(m.level[1], m.floorLevel * m.fallCoef);
}

TEST(SignalMeter, HoldStaysForHoldSamplesFramesThenFallsEveryFrame) {
  for (const std::uint64_t h : {0u, 3u}) {
    SCOPED_TRACE(h);
    MeterRig rig;
    Meter& m = *rig.meter;
    m.riseCoef = 1e6;  // the level reaches the peak in one frame
    m.holdSamples = h;
    rig.feed({1.0});
    ASSERT_EQ(m.hold[0], 1.0);
    double expected = 1.0;
    for (std::uint64_t below = 1; below <= h + 3; ++below) {
      rig.feed({0.0});
      if (below > h) expected *= m.fallCoef;
      EXPECT_EQ(m.hold[0], expected) << "frame " << below << " below the hold";
      EXPECT_GE(m.hold[0], m.level[0]);
    }
  }
}

TEST(SignalMeter, NotANumberLeavesThePeakAlone) {
  MeterRig rig;
  Meter& m = *rig.meter;
  m.level = {0.1, 0.1};
  m.peak = {0.5, 0.5};
  rig.feed({std::numeric_limits<double>::quiet_NaN()});
  EXPECT_EQ(m.peak[0], 0.5);
  EXPECT_EQ(m.level[0], std::min(0.1 * m.riseCoef, 0.5));
}

TEST(SignalMeter, OnlyTheFramesTheHistoryStillHoldsAreAnalysedAndNoFrameChangesNothing) {
  MeterRig rig;
  Meter& m = *rig.meter;
  // 100 loud frames, then a whole history of silence behind them.
  pushFrames(rig.fifo, 0, 100, [](std::int64_t) { return StereoFifo::Frame{1.0, 1.0}; });
  rig.feedZeros(11025);
  EXPECT_EQ(rig.fifo.pending, 0u);
  EXPECT_EQ(m.level[0], 1e-4);
  EXPECT_EQ(m.hold[0], 1e-4);
  EXPECT_EQ(m.peak[0], 0.0);
  EXPECT_EQ(m.holdCount[0], 0u);  // the level stayed at the hold

  rig.feed({0.25});
  const auto level = m.level, hold = m.hold, peak = m.peak;
  const auto holdCount = m.holdCount;
  rig.ctx.g().ProcessFrame();
  EXPECT_EQ(m.level, level);
  EXPECT_EQ(m.hold, hold);
  EXPECT_EQ(m.peak, peak);
  EXPECT_EQ(m.holdCount, holdCount);
}

// The readout of channel 0 drawn by the meter against the expected text drawn alone at the marker.
testing::AssertionResult readoutShows(const MeterRig& rig, const char* text, float holdPos) {
  const IRECT at = rig.meter->readoutRects[0].GetTranslated(holdPos, 0.f);
  ControlContext reference(320, 440);
  reference.DrawOnWhite([&](IGraphics& g) { g.DrawText(Vistrel::meterStyle.valueText, text, at); });
  // The label's glyphs reach just above the bar, so only the readout's own box is compared.
  const IRECT& area = at;
  for (int y = static_cast<int>(area.T); y < static_cast<int>(area.B); ++y) {
    for (int x = static_cast<int>(area.L); x < static_cast<int>(area.R); ++x) {
      auto near = ColorNear(rig.ctx.pixel(x, y), reference.pixel(x, y), 1);
      if (!near) return near << " at (" << x << ", " << y << ")";
    }
  }
  return testing::AssertionSuccess();
}

TEST(SignalMeter, ReadoutShowsTheHeldPeakAndRidesOnItsMarker) {
  const struct {
    double hold;
    const char* text;
    double holdDb;  // where the marker sits
  } cases[] = {
      {0.5, "-6.0", 20.0 * std::log10(0.5)},
      {1e-4, "-Inf", -72.0},  // under the range's bottom: the marker at the bar's start
      {4.0, "12.0", 10.0},    // above its top: the marker at the bar's end, the text its true value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MeterRig rig;
    rig.editorSettings();
    Meter& m = *rig.meter;
    m.hold = {c.hold, c.hold};
    m.level = {1e-4, 1e-4};
    rig.ctx.g().ProcessFrame();
    const double holdPos = (-72.0 - c.holdDb) / -82.0 * 192.0;
    EXPECT_TRUE(readoutShows(rig, c.text, static_cast<float>(holdPos)));
  }
}

TEST(SignalMeter, DrawsTheLevelPartTheHoldMarkerAndTheZeroMark) {
  MeterRig rig;
  rig.editorSettings();
  Meter& m = *rig.meter;
  m.level = {0.5, 0.5};
  m.hold = {0.5, 0.5};
  rig.ctx.g().ProcessFrame();
  const design::ColorSet& colours = Vistrel::meterStyle.colors;
  const IColor accentDark = colours[8], background = colours[4], frameLine = colours[2];
  const int row = 385;  // inside bar 0
  // -6.02 dB of the range -72..+10 is 80.46 % of 192 units: the level part ends and the marker
  // lies at x = 210.49, covering pixel 210 all but a hundredth.
  EXPECT_TRUE(ColorNear(rig.ctx.pixel(150, row), accentDark, 0));
  EXPECT_TRUE(ColorNear(rig.ctx.pixel(210, row), accentDark, 3));
  EXPECT_TRUE(ColorNear(rig.ctx.pixel(212, row), background, 0));
  // How much of pixel x the 0 dB mark covers, read from the green channel, where the mark and the
  // bar's background differ most.
  const auto coverage = [&](int x) {
    return double(background.G - rig.ctx.pixel(x, row).G) / double(background.G - frameLine.G);
  };
  // 0 dB at 72/82 of the 192-unit bar: the mark's centre is at x = 56 + 168.59.
  double weight = 0.0, moment = 0.0;
  for (int x = 215; x < 240; ++x) {
    weight += coverage(x);
    moment += coverage(x) * (x + 0.5);
  }
  EXPECT_NEAR(weight, 1.0, 0.1) << "one unit-wide line";
  EXPECT_NEAR(moment / weight, 224.59, 0.1);
  // The second bar shows the same.
  EXPECT_TRUE(ColorNear(rig.ctx.pixel(210, 398), accentDark, 3));

  // With the range -80..0 dB the mark is at the bar's end: half of it on the bar's last pixel.
  m.rangeMinDb = -80.0;
  m.rangeMaxDb = 0.0;
  m.hold = {1e-5, 1e-5};
  m.level = {1e-5, 1e-5};
  rig.ctx.g().ProcessFrame();
  EXPECT_NEAR(coverage(247), 0.5, 0.1);
  EXPECT_NEAR(coverage(246), 0.0, 0.02);
  EXPECT_TRUE(ColorNear(rig.ctx.pixel(224, row), background, 0));
}

}  // namespace
}  // namespace qf::control::test
