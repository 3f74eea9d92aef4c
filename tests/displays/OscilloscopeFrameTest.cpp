// The oscilloscope's frame on a real FIFO and an offscreen context: the drain in whole columns, the ring
// updates, frozen scroll-back, reads before the oldest frame, and the traces it strokes.

#include <gtest/gtest.h>

#include <vector>

#include "displays/Oscilloscope.h"
#include "tests/displays/DisplayTestSupport.h"

namespace qf::control::test {
namespace {

using Scope = Oscilloscope<2>;

// 1000 columns: 88 frames per column and 50 extra columns for 2 s at 44.1 kHz.
constexpr IRECT kThousandColumns{0.f, 0.f, 500.f, 100.f};

// Frame i holds {i + 1, -(i + 1)}, so a column's range names the frames it covers.
StereoFifo::Frame numbered(std::int64_t i) { return {double(i + 1), -double(i + 1)}; }

struct ScopeRig {
  explicit ScopeRig(const IRECT& bounds, double duration = 2.0, std::uint64_t capacity = 176400,
                    StereoFifo::Frame fill = {0.0, 0.0})
      : ctx(832, 320), fifo(capacity, fill) {
    scope = ctx.attach(new Scope(bounds, &fifo, kInlineStyle, kRate, 4.0, duration));
  }
  void frame() { ctx.g().ProcessFrame(); }

  ControlContext ctx;
  StereoFifo fifo;
  Scope* scope;
};

void expectRange(const Scope::ColumnRange& r, double min, double max) {
  EXPECT_EQ(r.min, min);
  EXPECT_EQ(r.max, max);
}

TEST(OscilloscopeFrame, DrainMovesWholeColumnsAndScrollsTheRings) {
  ScopeRig rig(kThousandColumns);
  rig.frame();  // takes the construction's refresh
  pushFrames(rig.fifo, 0, 2 * 88, numbered);
  rig.frame();
  pushFrames(rig.fifo, 2 * 88, 3 * 88 + 5, numbered);
  rig.frame();

  EXPECT_EQ(rig.fifo.pending, 5u);
  EXPECT_EQ(rig.fifo.history.back()[0], 440.0);
  for (unsigned ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    const Scope::Ring& ring = rig.scope->rings[ch];
    const double sign = ch == 0 ? 1.0 : -1.0;
    ASSERT_EQ(ring.size(), 1000u);
    expectRange(ring[994], 0.0, 0.0);
    for (int k = 0; k < 5; ++k) {
      const double first = sign * (k * 88 + 1), last = sign * (k * 88 + 88);
      expectRange(ring[995 + k], std::min(first, last), std::max(first, last));
    }
  }
}

TEST(OscilloscopeFrame, MorePendingThanTheWindowRebuildsBothRings) {
  ScopeRig rig(kThousandColumns);
  rig.frame();
  const std::int64_t total = 1200 * 88;
  pushFrames(rig.fifo, 0, total, numbered);
  rig.frame();

  EXPECT_EQ(rig.fifo.pending, 0u);
  for (unsigned ch = 0; ch < 2; ++ch) {
    const Scope::Ring& ring = rig.scope->rings[ch];
    for (int j = 0; j < 1000; ++j) {
      const double first = double(total - (1000 - j) * 88 + 1), last = first + 87;
      if (ch == 0) {
        expectRange(ring[j], first, last);
      } else {
        expectRange(ring[j], -last, -first);
      }
    }
  }
}

TEST(OscilloscopeFrame, SetRefreshRebuildsEveryColumnOnce) {
  ScopeRig rig(kThousandColumns);
  pushFrames(rig.fifo, 0, 1100 * 88, numbered);
  rig.frame();
  const std::vector<Scope::ColumnRange> window(rig.scope->rings[0].begin(), rig.scope->rings[0].end());
  const auto scribble = [&] {
    for (Scope::Ring& ring : rig.scope->rings)
      for (Scope::ColumnRange& r : ring) r = {9.0, 9.0};
  };

  scribble();
  rig.frame();  // nothing new: an envelope frame keeps its rings
  expectRange(rig.scope->rings[0][0], 9.0, 9.0);

  rig.scope->refresh = true;
  rig.frame();
  EXPECT_FALSE(rig.scope->refresh);
  for (int j = 0; j < 1000; ++j) expectRange(rig.scope->rings[0][j], window[j].min, window[j].max);

  scribble();
  rig.frame();
  expectRange(rig.scope->rings[0][0], 9.0, 9.0);
  expectRange(rig.scope->rings[1][999], 9.0, 9.0);
}

TEST(OscilloscopeFrame, FrozenScrollPicksTheStretchOfHistoryShown) {
  ScopeRig rig(kThousandColumns);
  Scope& scope = *rig.scope;
  scope.frozen = true;
  scope.setDuration(2.0);
  ASSERT_EQ(scope.extraColumns, 1004u);
  // 2004 columns of 88 frames are drained and form the view, so view frame i holds i + 1.
  pushFrames(rig.fifo, 0, 176400, numbered);
  rig.frame();

  const struct {
    double scroll;
    std::uint32_t offset;
  } cases[] = {{0.0, 0}, {0.5, 502}, {1.0, 1004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scroll);
    scope.scroll = c.scroll;
    scope.refresh = true;
    scope.SetDirty(false);
    rig.frame();
    EXPECT_EQ(scope.findTriggerColumn(), c.offset);
    expectRange(scope.rings[0][0], c.offset * 88 + 1, c.offset * 88 + 88);
    expectRange(scope.rings[0][999], (c.offset + 999) * 88 + 1, (c.offset + 999) * 88 + 88);
  }
}

TEST(OscilloscopeFrame, FramesBeforeTheOldestReadAsTheFifosDefaultFrame) {
  // A history far shorter than the frozen view: 10000 frames against 2004 columns of 88.
  ScopeRig rig(kThousandColumns, 2.0, 10000, {0.125, -0.125});
  Scope& scope = *rig.scope;
  scope.frozen = true;
  scope.setDuration(2.0);
  pushFrames(rig.fifo, 0, 10000, numbered);
  scope.scroll = 0.0;
  rig.frame();
  // 113 columns were drained: the history is 56 fill frames, then frames 1..9944; viewStart is -166352.
  ASSERT_EQ(rig.fifo.viewStart, -166352);
  expectRange(scope.rings[0][0], 0.125, 0.125);
  expectRange(scope.rings[1][999], -0.125, -0.125);

  scope.scroll = 1.0;
  scope.refresh = true;
  scope.SetDirty(false);
  rig.frame();
  // Ring entry j is view column 1004 + j; column 1890 reads history -32..55, column 1891 from 56 on.
  expectRange(scope.rings[0][886], 0.125, 0.125);
  expectRange(scope.rings[0][887], 1.0, 88.0);
  expectRange(scope.rings[0][999], 9944.0 - 87.0, 9944.0);
}

// A constant per channel, so each trace is a horizontal line; with gain 2 the left one lies at
// y = 112.5 and the right one at 239.5, each covering exactly one pixel row.
TEST(OscilloscopeFrame, StrokesTheChosenChannelsAndUpdatesBothRings) {
  const struct {
    int channelMode;
    bool left;
    bool right;
  } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channelMode);
    ScopeRig rig(kScopeBounds);
    Scope& scope = *rig.scope;
    scope.gain = 2.0;
    scope.channelMode = c.channelMode;
    rig.frame();
    pushFrames(rig.fifo, 0, 2000 * 53, [](std::int64_t) {
      return StereoFifo::Frame{0.248046875, -0.248046875};
    });
    rig.frame();

    expectRange(scope.rings[0][1663], 0.248046875, 0.248046875);
    expectRange(scope.rings[1][1663], -0.248046875, -0.248046875);
    const IColor white = iplug::igraphics::COLOR_WHITE;
    const IColor leftColour = design::theme::blue[8], rightColour = design::theme::blue[7];
    for (const int x : {10, 400, 800}) {
      EXPECT_TRUE(ColorNear(rig.ctx.pixel(x, 112), c.left ? leftColour : white, 2)) << x;
      EXPECT_TRUE(ColorNear(rig.ctx.pixel(x, 239), c.right ? rightColour : white, 2)) << x;
      EXPECT_TRUE(ColorNear(rig.ctx.pixel(x, 110), white, 2)) << x;
    }
  }
}

}  // namespace
}  // namespace qf::control::test
