#include <gtest/gtest.h>

#include <vector>

#include "controls/SliderControl.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
using HorizontalSlider = SliderControl<EDirection::Horizontal>;
using VerticalSlider = SliderControl<EDirection::Vertical>;
namespace theme = design::theme;

// 200 × 16 units: the handle starts 40 long at the left, and a click centres it between 20 and 180.
const IRECT kTrack{0, 40, 200, 56};
constexpr float kMidY = 48.f;
const IColor kFill = role(theme::blue, ColorRole::handleFill);

struct SliderControlTest : ::testing::Test {
  SliderControlTest() : t(220, 120, 2.f) {
    slider = t.attach(new HorizontalSlider(
        kTrack, [this](IControl* c) { values.push_back(c->GetValue()); }, makeStyle(theme::blue)));
  }
  void SetValue(double v) {
    slider->SetValue(v);
    slider->SetDirty(false);
  }
  // Checks from the pixels that the handle spans left..right on the track's centre line.
  void ExpectHandle(float left, float right, const IColor& fill = kFill) {
    t.g().ProcessFrame();
    EXPECT_TRUE(ColorNear(t.at(left + 3, kMidY), fill, 1)) << left;
    EXPECT_TRUE(ColorNear(t.at(right - 3, kMidY), fill, 1)) << right;
    if (left > 3) {
      EXPECT_TRUE(ColorNear(t.at(left - 2, kMidY), COLOR_WHITE, 0)) << left;
    }
    if (right < 197) {
      EXPECT_TRUE(ColorNear(t.at(right + 2, kMidY), COLOR_WHITE, 0)) << right;
    }
  }

  WidgetContext t;
  HorizontalSlider* slider = nullptr;
  std::vector<double> values;
};

TEST_F(SliderControlTest, StartsAtZeroWithAHandleOfAFifthOfTheTrack) {
  EXPECT_EQ(slider->GetValue(), 0.0);
  ExpectHandle(0, 40);
}

TEST_F(SliderControlTest, ClickBesideTheHandleCentresItUnderThePointer) {
  struct Case {
    float x;
    double value;
  };
  for (const Case& c :
       {Case{100, 0.5}, Case{199, 1.0}, Case{181, 1.0}, Case{60, 0.25}, Case{45, 25.0 / 160}}) {
    SetValue(c.x < 100 ? 1.0 : 0.0);
    values.clear();
    t.click(c.x, kMidY);
    EXPECT_DOUBLE_EQ(slider->GetValue(), c.value) << c.x;
    EXPECT_EQ(values.size(), 1u) << c.x;
  }
  // Within half a handle of the left end.
  SetValue(1.0);
  t.click(5, kMidY);
  EXPECT_EQ(slider->GetValue(), 0.0);
  ExpectHandle(0, 40);
}

TEST_F(SliderControlTest, ClickOnTheHandleChangesNothing) {
  SetValue(0.5);
  t.click(85, 42);
  t.click(119, 55);
  EXPECT_EQ(slider->GetValue(), 0.5);
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderControlTest, DragMovesTheHandleWithThePointerUntilAnEndAndWaitsForTheGrabPointOnTheWayBack) {
  t.pressAndDrag(30, kMidY, 10, 0, 5);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 50.0 / 160);
  // Lighter while pressed.
  ExpectHandle(50, 90, overWhite(kFill, 204));
  EXPECT_EQ(values.size(), 5u);

  // Out past the right end: the handle stops there and further motion does nothing.
  t.g().OnMouseDrag(250, kMidY, 170, 0, IMouseMod(true));
  EXPECT_EQ(slider->GetValue(), 1.0);
  t.g().OnMouseDrag(260, kMidY, 10, 0, IMouseMod(true));
  EXPECT_EQ(values.size(), 6u);
  // Grabbed 30 units into the handle: coming back, it moves only once the pointer is left of 190.
  t.g().OnMouseDrag(195, kMidY, -65, 0, IMouseMod(true));
  EXPECT_EQ(slider->GetValue(), 1.0);
  EXPECT_EQ(values.size(), 6u);
  t.g().OnMouseDrag(185, kMidY, -10, 0, IMouseMod(true));
  EXPECT_DOUBLE_EQ(slider->GetValue(), 155.0 / 160);
  t.g().OnMouseUp(185, kMidY, IMouseMod(true));
  ExpectHandle(155, 195);
}

TEST_F(SliderControlTest, VerticalMotionLeavesTheValue) {
  SetValue(0.5);
  t.pressAndDrag(100, kMidY, 0, 7, 3);
  EXPECT_EQ(slider->GetValue(), 0.5);
}

TEST_F(SliderControlTest, HandleSizeIsAShareOfTheTrackBetweenTwiceTheHeightAndTheWholeTrack) {
  struct Case {
    float fraction;
    float width;
  };
  for (const Case& c : {Case{0.5f, 100}, Case{0.f, 32}, Case{0.1f, 32}, Case{1.f, 200}, Case{3.f, 200}}) {
    SetValue(0.25);
    values.clear();
    slider->setHandleSize(c.fraction);
    // The value stays and the handle sits where it puts it for the new width.
    EXPECT_EQ(slider->GetValue(), 0.25);
    const float left = (200 - c.width) * 0.25f;
    ExpectHandle(left, left + c.width);
    EXPECT_TRUE(values.empty());
  }
}

TEST_F(SliderControlTest, AHandleAsLongAsTheTrackCannotBeMoved) {
  slider->setHandleSize(1.f);
  t.click(150, kMidY);
  t.pressAndDrag(10, kMidY, 20, 0, 5);
  t.pressAndDrag(190, kMidY, -20, 0, 5);
  EXPECT_EQ(slider->GetValue(), 0.0);
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderControlTest, ValueSetOutOfRangeIsClampedAndTheHandleFollows) {
  SetValue(1.5);
  EXPECT_EQ(slider->GetValue(), 1.0);
  ExpectHandle(160, 200);
}

TEST_F(SliderControlTest, HandleIsLighterWhileHoveredOrPressedAndUnfilledWhileDisabled) {
  SetValue(0.5);
  t.g().OnMouseOver(100, kMidY, IMouseMod());
  EXPECT_TRUE(ColorNear(t.frame(100, kMidY), overWhite(kFill, 204), 1));
  t.g().OnMouseOver(210, 100, IMouseMod());
  EXPECT_TRUE(ColorNear(t.frame(100, kMidY), kFill, 1));
  // Pressed without the pointer over it (seen once a drag redraws it, 1 unit to the right).
  t.pressAndDrag(100, kMidY, 1, 0, 1);
  EXPECT_TRUE(ColorNear(t.frame(101, kMidY), overWhite(kFill, 204), 1));
  t.g().OnMouseUp(210, 100, {});
  SetValue(0.5);

  slider->SetDisabled(true);
  EXPECT_TRUE(ColorNear(t.frame(100, kMidY), COLOR_WHITE, 0));
  // The handle's outline and the track remain.
  EXPECT_GT(t.inkIn({79, 40, 81, 56}), 0);
  EXPECT_GT(t.inkIn({50, 39, 60, 41}), 0);
  // A disabled slider takes no clicks.
  t.click(30, kMidY);
  EXPECT_EQ(slider->GetValue(), 0.5);
}

TEST_F(SliderControlTest, NewColoursShowOnTheNextFrame) {
  slider->setColors(theme::green);
  EXPECT_TRUE(ColorNear(t.frame(20, kMidY), role(theme::green, ColorRole::handleFill), 1));
}

TEST_F(SliderControlTest, DoubleClickAndWheelLeaveTheValue) {
  SetValue(0.5);
  t.doubleClick(100, kMidY);
  t.g().OnMouseWheel(100, kMidY, IMouseMod(), 1.f);
  EXPECT_EQ(slider->GetValue(), 0.5);
  // The framework's double-click handling runs the action once more.
  EXPECT_EQ(values, std::vector<double>{0.5});
}

TEST(VerticalSliderControl, ValueGrowsUpwardsAndTheHandleFollowsThePointer) {
  WidgetContext t(100, 220);
  std::vector<double> values;
  const IRECT track{40, 0, 56, 200};
  auto* slider = t.attach(new VerticalSlider(
      track, [&](IControl* c) { values.push_back(c->GetValue()); }, makeStyle(theme::blue)));
  // Starts at 0: the handle is the bottom fifth.
  EXPECT_TRUE(ColorNear(t.frame(48, 180), kFill, 1));
  EXPECT_TRUE(ColorNear(t.at(48, 150), COLOR_WHITE, 0));

  t.click(48, 5);
  EXPECT_EQ(slider->GetValue(), 1.0);
  t.click(48, 60);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 1.0 - 40.0 / 160);
  // Grabbed at its centre (60), dragged 30 down: the handle moves with the pointer.
  t.pressAndDrag(48, 60, 0, 10, 3);
  t.g().OnMouseUp(48, 90, {});
  EXPECT_DOUBLE_EQ(slider->GetValue(), 1.0 - 70.0 / 160);
  EXPECT_EQ(values.size(), 5u);

  // The floor is twice the slider's width.
  slider->setHandleSize(0.f);
  t.g().ProcessFrame();
  const float bottom = 200 - (200 - 32) * static_cast<float>(slider->GetValue());
  EXPECT_TRUE(ColorNear(t.at(48, bottom - 30), kFill, 1));
  EXPECT_TRUE(ColorNear(t.at(48, bottom - 34), COLOR_WHITE, 0));
}

}  // namespace
}  // namespace qf::control::test
