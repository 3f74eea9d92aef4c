/*
 * Checks an overlay that switches between a collapsed and an expanded face when clicked. The state
 * decides which rectangle takes clicks, which face is drawn and which of two lists of other
 * controls is visible. The fixture attaches an overlay with one control in each list, and its two
 * helpers check list visibility and hit rectangle together after simulated clicks. Drawing is
 * checked by pixel colour and by recording the calls to the face functions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/HidingOverlayControl.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

using iplug::igraphics::test::TestControl;

// The two faces do not overlap, so a click or a pixel belongs to one of them at most.
const IRECT kFace{150, 10, 190, 30};
const IRECT kBody{0, 40, 200, 120};
const IColor kBlue{255, 0, 0, 255};

// An overlay with one control in each list, attached as the editor does: the overlay first, the listed
// controls after it, the expanded one hidden from the start.
struct HidingOverlayWithLists : ::testing::Test {
  void SetUp() override {
    overlay =
        t.attach(new HidingOverlayControl(kFace, kBody, nullptr, nullptr, [this](IControl*) { ++actions; }));
    collapsedOnly = t.AttachFill({10, 50, 30, 70}, kBlue);
    expandedOnly = t.AttachFill({50, 50, 70, 70}, kBlue);
    overlay->collapsedControls.push_back(collapsedOnly);
    overlay->expandedControls.push_back(expandedOnly);
    expandedOnly->Hide(true);
  }

  void ExpectCollapsed() {
    EXPECT_FALSE(collapsedOnly->IsHidden());
    EXPECT_TRUE(expandedOnly->IsHidden());
    EXPECT_EQ(overlay->GetTargetRECT(), kFace);
  }
  void ExpectExpanded() {
    EXPECT_TRUE(collapsedOnly->IsHidden());
    EXPECT_FALSE(expandedOnly->IsHidden());
    EXPECT_EQ(overlay->GetTargetRECT(), kBody);
  }

  WidgetContext t;
  HidingOverlayControl* overlay = nullptr;
  TestControl* collapsedOnly = nullptr;
  TestControl* expandedOnly = nullptr;
  // Counts calls of the callback given as the overlay's last argument; the click tests expect
  // toggling to leave it at 0.
  int actions = 0;
};

TEST(HidingOverlayControl, DrawsOverTheUnionOfItsFacesSkippingAnEmptyOne) {
  struct Case {
    IRECT collapsed, expanded, bounds;
  };
  // An empty rectangle sits at the origin, so including it in the union would stretch kFace to {0,
  // 0, 190, 30}. The hit rectangle starts as the collapsed face even when that is empty.
  for (const Case& c :
       {Case{kFace, kBody, {0, 10, 200, 120}}, Case{{}, kBody, kBody}, Case{kFace, {}, kFace}}) {
    HidingOverlayControl overlay(c.collapsed, c.expanded, nullptr, nullptr);
    EXPECT_EQ(overlay.GetRECT(), c.bounds);
    EXPECT_EQ(overlay.GetTargetRECT(), c.collapsed);
  }
}

TEST_F(HidingOverlayWithLists, CollapsedItTakesClicksOnlyOnItsFace) {
  // This point is on the body, which takes no clicks while collapsed. The face's top left corner,
  // clicked next, does count as inside.
  t.click(100, 100);
  ExpectCollapsed();
  t.click(kFace.L, kFace.T);
  ExpectExpanded();
}

TEST_F(HidingOverlayWithLists, EachClickSwapsTheVisibleListAndTheHitRectangle) {
  t.click(170, 20);
  ExpectExpanded();
  // Expanded, anywhere on the body collapses it again, also where a hidden listed control lies.
  t.click(20, 60);
  ExpectCollapsed();
  t.click(170, 20);
  // (199, 119) is the last whole pixel inside the body, whose right and bottom edges are 200 and
  // 120.
  t.click(199, 119);
  ExpectCollapsed();
  EXPECT_EQ(actions, 0);
}

TEST_F(HidingOverlayWithLists, ADoubleClickTogglesOnce) {
  // If both presses toggled, the overlay would end up collapsed again.
  t.doubleClick(170, 20);
  ExpectExpanded();
  EXPECT_EQ(actions, 0);
}

TEST_F(HidingOverlayWithLists, HoveringNeitherFlagsNorRedrawsIt) {
  // Rendering clears the dirty state left by attaching, so the checks below see only what the
  // hover does.
  t.g().ProcessFrame();
  t.g().OnMouseOver(170, 20, IMouseMod());
  EXPECT_FALSE(overlay->GetMouseIsOver());
  EXPECT_FALSE(overlay->IsDirty());
  t.g().OnMouseOut();
  EXPECT_FALSE(overlay->IsDirty());
}

TEST_F(HidingOverlayWithLists, MissingFacesAreFilledGreenCollapsedAndRedExpanded) {
  EXPECT_TRUE(ColorNear(t.frame(170, 20), COLOR_GREEN, 0));
  EXPECT_TRUE(ColorNear(t.at(100, 100), COLOR_WHITE, 0));
  t.click(170, 20);
  EXPECT_TRUE(ColorNear(t.frame(100, 100), COLOR_RED, 0));
  // The face's own rectangle is no longer drawn once expanded.
  EXPECT_TRUE(ColorNear(t.at(170, 20), COLOR_WHITE, 0));
  // The listed control that shows while expanded lies over the red face.
  EXPECT_TRUE(ColorNear(t.at(60, 60), kBlue, 0));
}

TEST(HidingOverlayControl, EachFaceIsDrawnByItsFunctionIntoItsRectangle) {
  WidgetContext t;
  std::vector<IRECT> collapsedCalls, expandedCalls;
  t.attach(new HidingOverlayControl(
      kFace, kBody,
      [&](IGraphics& g, const IRECT& r) {
        collapsedCalls.push_back(r);
        g.FillRect(kBlue, r);
      },
      [&](IGraphics&, const IRECT& r) { expandedCalls.push_back(r); }));
  EXPECT_TRUE(ColorNear(t.frame(170, 20), kBlue, 0));
  t.click(170, 20);
  t.g().ProcessFrame();
  // One entry in each list also shows that a face's function is not called while the other face is
  // up.
  EXPECT_EQ(collapsedCalls, std::vector<IRECT>{kFace});
  EXPECT_EQ(expandedCalls, std::vector<IRECT>{kBody});
  // The expanded function paints nothing, and the white pixel shows that the red fill is used only
  // when no function was given.
  EXPECT_TRUE(ColorNear(t.at(100, 100), COLOR_WHITE, 0));
}

}  // namespace
}  // namespace qf::control::test
