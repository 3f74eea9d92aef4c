// The oscilloscope's construction, its timing rule, the duration and rate operations, the style hook
// and the redraw test.

#include <gtest/gtest.h>

#include "displays/Oscilloscope.h"
#include "tests/displays/DisplayTestSupport.h"

namespace qf::control::test {
namespace {

using Scope = Oscilloscope<2>;

// 500 points wide: 1000 columns.
constexpr IRECT kThousandColumns{0.f, 0.f, 500.f, 100.f};

// One requested duration in seconds with the timing expected from it, for 1000 columns at 44.1 kHz
// and a history of 176400 frames.
struct TimingCase {
  double duration;
  // Frames over the duration divided by the columns, rounded down but at least 1: 0.2 s is 8820
  // frames, so 8.82 becomes 8.
  std::uint32_t samplesPerColumn;
  // Whole columns that fit in 4410 frames, a tenth of a second: 4410 / 88 gives 50.
  std::uint32_t liveExtra;
  // Whole columns the history holds, less the 1000 shown: 176400 / 88 gives 2004, which leaves
  // 1004.
  std::uint32_t frozenExtra;
};

TEST(OscilloscopeState, TimingRuleGivesTheWorkedTable) {
  StereoFifo fifo(176400, {0.0, 0.0});
  const TimingCase cases[] = {
      {2.0, 88, 50, 1004},
      {0.2, 8, 551, 21050},
      {4.0, 176, 25, 2},
      {0.0, 1, 4410, 175400},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.duration);
    Scope scope(kThousandColumns, &fifo, kInlineStyle, kRate, 4.0, c.duration);
    EXPECT_EQ(scope.samplesPerColumn, c.samplesPerColumn);
    EXPECT_EQ(scope.extraColumns, c.liveExtra);

    // The scope must be frozen first, since a live visible one reports dirty anyway. Both marks
    // are cleared so that only setDuration can have set them again.
    scope.frozen = true;
    scope.refresh = false;
    scope.ClearDirty();
    scope.setDuration(c.duration);
    EXPECT_EQ(scope.samplesPerColumn, c.samplesPerColumn);
    EXPECT_EQ(scope.extraColumns, c.frozenExtra);
    EXPECT_TRUE(scope.refresh);
    EXPECT_TRUE(scope.IsDirty()) << "a frozen view redraws after a new duration";
    // Frozen, the shown span and the older columns together fit the history.
    EXPECT_LE(std::uint64_t{scope.extraColumns + scope.columns} * scope.samplesPerColumn, 176400u);
  }
}

TEST(OscilloscopeState, ConstructionGivesTwoColumnsPerPointAndEmptyRings) {
  StereoFifo fifo(176400, {0.0, 0.0});
  // The quarter point would add half a column, 1000.5, which is dropped, so both widths give the
  // same timing.
  for (const float width : {500.f, 500.25f}) {
    SCOPED_TRACE(width);
    Scope scope({10.f, 0.f, 10.f + width, 100.f}, &fifo, kInlineStyle, kRate, 4.0, 2.0);
    EXPECT_EQ(scope.columns, 1000u);
    EXPECT_EQ(scope.samplesPerColumn, 88u);
    EXPECT_EQ(scope.extraColumns, 50u);
    EXPECT_TRUE(scope.refresh);
    EXPECT_FALSE(scope.waveformMode);
    EXPECT_FALSE(scope.frozen);
    EXPECT_EQ(scope.channelMode, 1);
    EXPECT_EQ(scope.gain, 1.0);
    EXPECT_EQ(scope.scroll, 1.0);
    ASSERT_EQ(scope.rings.size(), 2u);
    // The rings start full of zero ranges, so every column can be read before any audio has
    // arrived.
    for (const Scope::Ring& ring : scope.rings) {
      ASSERT_EQ(ring.size(), 1000u);
      EXPECT_TRUE(ring.full());
      for (const Scope::ColumnRange& r : ring) {
        EXPECT_EQ(r.min, 0.0);
        EXPECT_EQ(r.max, 0.0);
      }
    }
    EXPECT_EQ(scope.silence.holdSamples, 44u);
    EXPECT_EQ(scope.triggerFilter.damping, 0.7071067811865475);
  }
}

TEST(OscilloscopeState, EditorAreaGives1664ColumnsAndItsTimings) {
  StereoFifo fifo(176400, {0.0, 0.0});
  Scope scope(kScopeBounds, &fifo, kInlineStyle, kRate, 4.0, 2.0);
  EXPECT_EQ(scope.columns, 1664u);
  // Full scale spans the bounds from top to bottom, and positive samples go up although y grows
  // downwards.
  EXPECT_EQ(scope.yMap.map(1.0), 48.f);
  EXPECT_EQ(scope.yMap.map(-1.0), 304.f);
  EXPECT_EQ(scope.samplesPerColumn, 53u);
  EXPECT_EQ(scope.extraColumns, 83u);

  scope.setDuration(4.0);
  EXPECT_EQ(scope.samplesPerColumn, 106u);
  EXPECT_EQ(scope.extraColumns, 41u);
  // Frozen is a plain field, so the extra columns change only with the next setDuration, even for
  // the same duration. 176400 / 106 gives 1664 whole columns, all of them shown, which leaves none
  // to scroll through.
  scope.frozen = true;
  scope.setDuration(4.0);
  EXPECT_EQ(scope.extraColumns, 0u);
}

TEST(OscilloscopeState, GetDurationIsTheWholeFramesShown) {
  StereoFifo fifo(176400, {0.0, 0.0});
  Scope scope(kThousandColumns, &fifo, kInlineStyle, kRate, 4.0, 2.0);
  // The result is slightly under the 2 s asked for, about 1.995 s, because 88.2 frames per column
  // was rounded down.
  EXPECT_DOUBLE_EQ(scope.getDuration(), 88.0 * 1000.0 / kRate);
  scope.setDuration(0.0);
  EXPECT_EQ(scope.samplesPerColumn, 1u);
  EXPECT_DOUBLE_EQ(scope.getDuration(), 1000.0 / kRate);
}

TEST(OscilloscopeState, SetSampleRateRetimesAndReturnsTheTriggerToRest) {
  StereoFifo fifo(176400, {0.0, 0.0});
  Scope scope(kThousandColumns, &fifo, kInlineStyle, kRate, 4.0, 2.0);
  // Leaves non-zero state in both filters and a started silence count, so the zeros checked below
  // can only come from the reset.
  for (int i = 0; i < 10; ++i) {
    scope.triggerFilter.process(0.5, 0);
    scope.dcBlocker.process(0.5, 0);
    scope.silence.process(0.0);
  }
  scope.refresh = false;

  scope.setSampleRate(48000.0);
  EXPECT_EQ(scope.sampleRate, 48000.0);
  // 2 s is now 96000 frames, 96 per column, and a tenth of a second is 4800 frames, again 50
  // columns.
  EXPECT_EQ(scope.samplesPerColumn, 96u);
  EXPECT_EQ(scope.extraColumns, 50u);
  EXPECT_TRUE(scope.refresh);
  EXPECT_EQ(scope.triggerFilter.sampleRate, 48000.0);
  EXPECT_EQ(scope.dcBlocker.sampleRate, 48000.0);
  EXPECT_EQ(scope.triggerFilter.state[0].s1, 0.0);
  EXPECT_EQ(scope.triggerFilter.state[0].s2, 0.0);
  EXPECT_EQ(scope.dcBlocker.x1[0], 0.0);
  EXPECT_EQ(scope.dcBlocker.y1[0], 0.0);
  EXPECT_EQ(scope.silence.count, 0u);
  EXPECT_EQ(scope.silence.holdSamples, 44u) << "the hold length stays the one worked out at construction";
}

TEST(OscilloscopeState, EachStyleChangeLeavesOnePatternPerChannelInTheLatestColours) {
  StereoFifo fifo(176400, {0.0, 0.0});
  Scope scope(kThousandColumns, &fifo, kInlineStyle, kRate, 4.0, 2.0);
  ASSERT_EQ(scope.tracePatterns.size(), 2u);
  EXPECT_EQ(scope.tracePatterns[0].GetSolidColor(), design::theme::blue[8]);
  EXPECT_EQ(scope.tracePatterns[1].GetSolidColor(), design::theme::blue[7]);

  // Two changes in a row show that patterns are replaced: appending would leave more than two,
  // with stale colours in front.
  scope.setColors(design::theme::orange);
  scope.setColors(design::theme::green);
  ASSERT_EQ(scope.tracePatterns.size(), 2u);
  EXPECT_EQ(scope.tracePatterns[0].GetSolidColor(), design::theme::green[8]);
  EXPECT_EQ(scope.tracePatterns[1].GetSolidColor(), design::theme::green[7]);
}

TEST(OscilloscopeState, LiveRedrawsUnlessHiddenFrozenOnlyWhenMarked) {
  StereoFifo fifo(176400, {0.0, 0.0});
  Scope scope(kThousandColumns, &fifo, kInlineStyle, kRate, 4.0, 2.0);
  scope.ClearDirty();
  EXPECT_TRUE(scope.IsDirty());
  scope.Hide(true);
  // Hide marks the control dirty itself, so the mark is cleared afterwards to test the hidden
  // state alone.
  scope.ClearDirty();
  EXPECT_FALSE(scope.IsDirty());
  scope.Hide(false);

  scope.frozen = true;
  scope.ClearDirty();
  EXPECT_FALSE(scope.IsDirty());
  // The argument only says whether to run the control's action; the control is marked dirty either
  // way.
  scope.SetDirty(false);
  EXPECT_TRUE(scope.IsDirty());
}

}  // namespace
}  // namespace qf::control::test
