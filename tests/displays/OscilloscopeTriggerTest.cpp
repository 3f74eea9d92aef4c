// The live waveform trigger: a periodic signal stays at one phase at the left edge frame after frame,
// while a margin that ends in silence, or holds no falling crossing, shows the newest columns.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "displays/Oscilloscope.h"
#include "tests/displays/DisplayTestSupport.h"

namespace qf::control::test {
namespace {

using Scope = Oscilloscope<2>;

// The editor's area in waveform mode at 0.2 s: 5 frames per column, 882 extra columns.
constexpr std::uint32_t kSpc = 5;
constexpr std::uint32_t kExtra = 882;
constexpr std::int64_t kMarginFrames = kExtra * kSpc;
constexpr std::int64_t kViewFrames = (1664 + kExtra) * kSpc;

struct WaveformRig {
  WaveformRig() : ctx(832, 320), fifo(176400, {0.0, 0.0}) {
    scope = ctx.attach(new Scope(kScopeBounds, &fifo, kInlineStyle, kRate, 4.0, 0.2));
    scope->waveformMode = true;
    EXPECT_EQ(scope->samplesPerColumn, kSpc);
    EXPECT_EQ(scope->extraColumns, kExtra);
  }
  std::uint32_t frame() {
    ctx.g().ProcessFrame();
    return scope->findTriggerColumn();
  }

  ControlContext ctx;
  StereoFifo fifo;
  Scope* scope;
};

// The darkness-weighted height of the trace in pixel column x.
double traceCentre(const ControlContext& ctx, int x) {
  double weight = 0.0, moment = 0.0;
  for (int y = 48; y < 304; ++y) {
    weight += ctx.darkness(x, y);
    moment += ctx.darkness(x, y) * y;
  }
  return weight > 0.0 ? moment / weight : -1.0;
}

TEST(OscilloscopeTrigger, SineStaysAtOnePhaseAtTheLeftEdge) {
  WaveformRig rig;
  const auto sine = leftSine(100.0, 0.5);
  constexpr std::int64_t period = 441;
  std::int64_t pushed = 44100;
  pushFrames(rig.fifo, 0, pushed, sine);
  rig.frame();

  std::vector<std::int64_t> phases;
  std::vector<Scope::Ring> rings;
  std::vector<std::vector<double>> traces;
  for (int f = 0; f < 8; ++f) {
    pushFrames(rig.fifo, pushed, 735, sine);  // one UI frame of audio: 1.67 periods
    pushed += 735;
    const std::uint32_t offset = rig.frame();
    ASSERT_LT(offset, kExtra) << "a crossing lies in the margin";
    const auto newest = pushed - static_cast<std::int64_t>(rig.fifo.pending) - 1;
    const std::int64_t leftEdge = newest + 1 - kViewFrames + std::int64_t{offset} * kSpc;
    phases.push_back(leftEdge % period);
    rings.push_back(rig.scope->rings[0]);
    traces.push_back({traceCentre(rig.ctx, 2), traceCentre(rig.ctx, 100), traceCentre(rig.ctx, 600)});
  }

  // A shift by less than one column (5 of the period's 441 frames) moves a value by less than
  // 0.5 × 2π × 100 / 44100 × 5 ≈ 0.036, about 4.6 pixels.
  for (std::size_t f = 1; f < phases.size(); ++f) {
    SCOPED_TRACE(f);
    const std::int64_t d = (phases[f] - phases[0] + period) % period;
    EXPECT_LT(std::min(d, period - d), std::int64_t{kSpc});
    for (std::size_t j = 0; j < rings[f].size(); j += 97) {
      EXPECT_NEAR(rings[f][j].min, rings[0][j].min, 0.04) << j;
      EXPECT_NEAR(rings[f][j].max, rings[0][j].max, 0.04) << j;
    }
    for (std::size_t i = 0; i < traces[f].size(); ++i) EXPECT_NEAR(traces[f][i], traces[0][i], 5.0) << i;
  }
}

// The margin ends in `quiet` zero frames after a loud peak; the silence detector's hold at 44.1 kHz is
// 44 frames, which the final check's extra quiet sample completes after 43.
TEST(OscilloscopeTrigger, MarginEndingInSilenceShowsTheNewestColumns) {
  const struct {
    std::int64_t quiet;
    bool newest;
  } cases[] = {{43, true}, {42, false}, {300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quiet);
    WaveformRig rig;
    const std::int64_t lastLoud = kMarginFrames - c.quiet - 1;
    pushFrames(rig.fifo, 0, kViewFrames, [&](std::int64_t n) {
      const bool silent = n > lastLoud && n < kMarginFrames;
      const double x = silent ? 0.0 : 0.5 * std::cos(2.0 * kPi * 100.0 * double(n - lastLoud) / kRate);
      return StereoFifo::Frame{x, 0.0};
    });
    const std::uint32_t offset = rig.frame();
    if (c.newest) {
      EXPECT_EQ(offset, kExtra);
    } else {
      EXPECT_LT(offset, kExtra);
    }
  }
}

TEST(OscilloscopeTrigger, MarginWithoutFallingCrossingShowsTheNewestColumns) {
  WaveformRig rig;
  // Rising from 0: the filtered copy never falls below zero.
  pushFrames(rig.fifo, 0, kViewFrames, [](std::int64_t n) {
    return StereoFifo::Frame{0.8 * double(n) / kViewFrames, 0.0};
  });
  EXPECT_EQ(rig.frame(), kExtra);

  // The same margin falling through zero does trigger.
  WaveformRig falling;
  pushFrames(falling.fifo, 0, kViewFrames, [](std::int64_t n) {
    return StereoFifo::Frame{0.4 - 0.8 * double(n) / kMarginFrames, 0.0};
  });
  EXPECT_LT(falling.frame(), kExtra);
}

}  // namespace
}  // namespace qf::control::test
