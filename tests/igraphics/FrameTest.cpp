/*
 * Checks which controls a frame redraws and which pixels it may touch. The tests let a first
 * ProcessFrame paint everything, then change one thing, such as marking a control dirty or hiding
 * it, and run a second frame whose effect is read from the drawing log, the frame areas or single
 * pixels. The first frame matters because until it has run everything is still due for drawing.
 * Several expected numbers rest on one rule: a dirty rectangle grows by 0.75 design units, is
 * scaled, and is then rounded outward to whole pixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// Controls that fill their rectangle with a colour they can change without being marked dirty, and log
// their drawing.
struct Scene : TestContext {
  // The background is attached here, before any Add, so it lies beneath every other control. It
  // draws without logging, which is why it never shows up in drawn.
  explicit Scene(float scale = 1.f) : TestContext(100, 100, scale) { g().AttachPanelBackground(COLOR_WHITE); }

  TestControl* Add(const std::string& name, const IRECT& r, const IColor& color) {
    colors.push_back(color);
    const size_t idx = colors.size() - 1;
    // The function keeps an index rather than a reference to the colour, since a later push_back
    // may move the vector's elements. It also keeps this, so a Scene must stay where it was built.
    return static_cast<TestControl*>(
        g().AttachControl(new TestControl(r, [this, name, idx](TestControl& c, IGraphics& g) {
          drawn.push_back(name);
          g.FillRect(colors[idx], c.GetRECT());
        })));
  }

  std::vector<IColor> colors;
  std::vector<std::string> drawn;
};

TEST(Frame, FirstFrameDrawsEverythingAndACleanFrameDrawsNothing) {
  Scene s;
  s.Add("a", {0, 0, 10, 10}, COLOR_RED);
  s.Add("b", {50, 50, 60, 60}, COLOR_GREEN);
  EXPECT_TRUE(s.g().ProcessFrame());
  EXPECT_EQ(s.drawn, (std::vector<std::string>{"a", "b"}));
  s.drawn.clear();
  // The result tells whether anything was drawn; with nothing dirty it is false and the list of
  // areas is emptied too.
  EXPECT_FALSE(s.g().ProcessFrame());
  EXPECT_TRUE(s.drawn.empty());
  EXPECT_TRUE(s.g().GetFrameAreas().empty());
}

TEST(Frame, ADirtyControlRedrawsEveryVisibleControlMeetingItsAreaInListOrder) {
  Scene s;
  s.Add("under", {0, 0, 40, 40}, COLOR_RED);
  TestControl* dirty = s.Add("dirty", {20, 20, 30, 30}, COLOR_GREEN);
  s.Add("over", {25, 0, 35, 100}, COLOR_BLACK);
  TestControl* hidden = s.Add("hidden", {0, 0, 100, 100}, COLOR_RED);
  s.Add("apart", {60, 60, 70, 70}, COLOR_RED);
  // The dirty control ends at 30, which grows to 30.75 and rounds up to 31, exactly where this one
  // begins. Sharing just that edge is enough to be redrawn.
  s.Add("touching", {31, 22, 40, 28}, COLOR_RED);  // touches the area's right edge
  hidden->Hide(true);
  s.g().ProcessFrame();
  s.drawn.clear();

  // The false does not mean clean: the control becomes dirty all the same, as the redraw that
  // follows shows.
  dirty->SetDirty(false);
  s.g().ProcessFrame();
  EXPECT_EQ(s.drawn, (std::vector<std::string>{"under", "dirty", "over", "touching"}));
}

TEST(Frame, RedrawIsClippedToTheGrownAreaRoundedOutwardToWholePixels) {
  struct Case {
    float scale;
    int firstInside, firstOutside;  // pixel columns at the area's right edge
    int lastOutside, lastInside;    // and at its left edge
  };
  // The dirty control is 10..20 wide; grown by 0.75 it is 9.25..20.75 design units.
  const Case cases[] = {{1.f, 20, 21, 8, 9}, {1.5f, 31, 32, 12, 13}, {2.f, 41, 42, 17, 18}};
  for (const Case& k : cases) {
    Scene s(k.scale);
    s.Add("cover", {0, 0, 100, 100}, COLOR_RED);
    // Transparent, so that the cover's colour stays visible inside the redrawn area.
    TestControl* dirty = s.Add("dirty", {10, 10, 20, 20}, COLOR_TRANSPARENT);
    s.g().ProcessFrame();

    // Green then appears only where the second frame repainted, which makes the clip's edges
    // readable as a colour change from red.
    s.colors[0] = COLOR_GREEN;  // changed without marking the cover dirty
    dirty->SetDirty(false);
    s.g().ProcessFrame();
    const int y = static_cast<int>(15 * k.scale);
    EXPECT_TRUE(ColorNear(s.g().GetPixel(k.firstInside, y), COLOR_GREEN, 0)) << k.scale;
    EXPECT_TRUE(ColorNear(s.g().GetPixel(k.firstOutside, y), COLOR_RED, 0)) << k.scale;
    EXPECT_TRUE(ColorNear(s.g().GetPixel(k.lastOutside, y), COLOR_RED, 0)) << k.scale;
    EXPECT_TRUE(ColorNear(s.g().GetPixel(k.lastInside, y), COLOR_GREEN, 0)) << k.scale;
    ASSERT_EQ(s.g().GetFrameAreas().size(), 1u);
    const IRECT& area = s.g().GetFrameAreas()[0];
    // Areas are in device pixels, and the right edge is exclusive: it equals the first column left
    // alone.
    EXPECT_EQ(area.L, static_cast<float>(k.lastInside));
    EXPECT_EQ(area.R, static_cast<float>(k.firstOutside));
  }
}

TEST(Frame, AControlDrawsOnlyWithinItsOwnGrownRectangle) {
  Scene s;
  TestControl* neighbour = s.Add("neighbour", {0, 0, 100, 20}, COLOR_WHITE);
  // Draws beyond its own rectangle, over the neighbour above it, as a trace past full scale does.
  s.g().AttachControl(new TestControl({0, 20, 100, 60}, [](TestControl&, IGraphics& g) {
    g.FillRect(COLOR_RED, {0, 0, 100, 100});
  }));
  s.g().ProcessFrame();
  neighbour->SetDirty(false);  // its area now meets the overflowing control too
  s.g().ProcessFrame();
  // The overflowing control is drawn after the neighbour, so without its own clip its fill would
  // turn this row red. Its top edge at 20 grows to 19.25, hence row 19 is the first it can reach.
  EXPECT_TRUE(ColorNear(s.g().GetPixel(50, 10), COLOR_WHITE, 0));
  EXPECT_TRUE(ColorNear(s.g().GetPixel(50, 18), COLOR_WHITE, 0)) << "its margin reaches into row 19 only";
  EXPECT_TRUE(ColorNear(s.g().GetPixel(50, 30), COLOR_RED, 0));
  EXPECT_TRUE(ColorNear(s.g().GetPixel(50, 70), COLOR_WHITE, 0));
}

TEST(Frame, OverlappingAreasAreRedrawnAsOneSoEachControlIsDrawnOnce) {
  Scene s;
  TestControl* above = s.Add("above", {0, 0, 100, 20}, COLOR_GREEN);
  TestControl* display = s.Add("display", {0, 20, 100, 60}, COLOR_WHITE);
  s.Add("apart", {0, 80, 100, 90}, COLOR_GREEN);
  s.g().ProcessFrame();
  s.drawn.clear();
  // Grown and rounded, these two cover rows 0 to 20 and 19 to 60, so they overlap in rows 19 and
  // 20. Redrawn as separate areas, each control would be logged twice.
  above->SetDirty(false);
  display->SetDirty(false);
  s.g().ProcessFrame();
  EXPECT_EQ(s.drawn, (std::vector<std::string>{"above", "display"}));
  EXPECT_EQ(s.g().GetFrameAreas().size(), 1u);
}

TEST(Frame, AControlThatThrowsLeavesLaterFramesUnclipped) {
  Scene s;
  bool fail = false;
  TestControl* small = static_cast<TestControl*>(
      s.g().AttachControl(new TestControl({10, 10, 20, 20}, [&](TestControl&, IGraphics&) {
        if (fail) throw std::runtime_error("drawing failed");
      })));
  s.g().ProcessFrame();
  fail = true;
  small->SetDirty(false);
  // The exception passes through ProcessFrame while drawing is clipped to this small control's
  // area, pixels 9 to 20 each way.
  EXPECT_THROW(s.g().ProcessFrame(), std::runtime_error);
  fail = false;
  s.Add("wide", {0, 0, 100, 100}, COLOR_GREEN);
  s.g().ProcessFrame();
  // Far outside that earlier clip, so the pixel turns green only if the clip was undone despite
  // the exception.
  EXPECT_TRUE(ColorNear(s.g().GetPixel(90, 90), COLOR_GREEN, 0));
}

TEST(Frame, HidingAControlRedrawsWhatLayUnderIt) {
  Scene s;
  s.Add("under", {0, 0, 50, 50}, COLOR_GREEN);
  TestControl* over = s.Add("over", {10, 10, 20, 20}, COLOR_RED);
  s.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(s.g().GetPixel(15, 15), COLOR_RED, 0));
  over->Hide(true);
  s.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(s.g().GetPixel(15, 15), COLOR_GREEN, 0));
}

TEST(Frame, AZeroHeightControlIsRedrawnAlongItsLine) {
  Scene s;
  // Top and bottom are both 50, an empty rectangle; growing it to 49.25 and 50.75 gives an area of
  // rows 49 and 50, which are the rows the line straddles.
  auto* line = new TestControl({0, 50, 100, 50},
                               [](TestControl&, IGraphics& g) { g.DrawLine(COLOR_BLACK, 0, 50, 100, 50); });
  s.g().AttachControl(line);
  s.g().ProcessFrame();
  EXPECT_EQ(line->drawCount, 1);
  line->SetDirty(false);
  s.g().ProcessFrame();
  EXPECT_EQ(line->drawCount, 2);
}

TEST(Frame, AControlDirtyWhileVisibleIsDrawnEveryFrameAndErasedOnceWhenHidden) {
  struct Live : TestControl {
    using TestControl::TestControl;
    // Overrides the dirty state itself, so no SetDirty call is needed while visible and drawing a
    // frame cannot make the control clean.
    bool IsDirty() override { return !IsHidden(); }
  };
  Scene s;
  auto* live = static_cast<Live*>(s.g().AttachControl(new Live({0, 0, 10, 10})));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.g().ProcessFrame());
  EXPECT_EQ(live->drawCount, 3);
  live->Hide(true);
  // This frame repaints what lay under the control without drawing the control, so drawCount stays
  // at 3; the next one has nothing left to do.
  EXPECT_TRUE(s.g().ProcessFrame());
  EXPECT_FALSE(s.g().ProcessFrame());
  EXPECT_EQ(live->drawCount, 3);
}

}  // namespace
}  // namespace iplug::igraphics::test
