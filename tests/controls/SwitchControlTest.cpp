#include <gtest/gtest.h>

#include <vector>

#include "controls/SwitchControl.h"
#include "design/EditorConstants.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {
namespace {

using iplug::igraphics::COLOR_WHITE;

// Wider than tall, as the editor's switches: a 26-unit circle in the middle of 58 × 26.
const IRECT kBounds{20, 20, 78, 46};
constexpr float kCx = 49, kCy = 33;

struct Counted {
  int actions = 0;
  IActionFunction action() {
    return [this](iplug::igraphics::IControl*) { ++actions; };
  }
};

TEST(SwitchControl, EachClickStepsToTheNextStateAndWrapsAfterTheLast) {
  struct Case {
    int states;
    double start;
    std::vector<double> afterEachClick;
  };
  const Case cases[] = {
      {2, 0.0, {1.0, 0.0, 1.0}}, {2, 0.5, {0.0, 1.0}}, {3, 0.0, {0.5, 1.0, 0.0}},
      {3, 0.25, {0.75, 0.0}},    {1, 0.0, {0.0, 0.0}}, {1, 0.5, {0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.states << " states from " << c.start);
    ControlContext t;
    Counted counted;
    auto* control =
        t.attach(new SwitchControl(kBounds, -1, c.states, counted.action(), Vistrel::switchStyle, "channel"));
    control->SetValue(c.start);
    for (size_t i = 0; i < c.afterEachClick.size(); ++i) {
      t.click(kCx, kCy);
      EXPECT_DOUBLE_EQ(control->GetValue(), c.afterEachClick[i]) << "click " << i + 1;
    }
    EXPECT_EQ(counted.actions, static_cast<int>(c.afterEachClick.size()));
  }
}

TEST(SwitchControl, DoubleClickStepsTwice) {
  ControlContext t;
  Counted counted;
  auto* control = t.attach(new SwitchControl(kBounds, -1, 2, counted.action(), Vistrel::switchStyle, "mode"));
  t.click(kCx, kCy);
  t.g().OnMouseDblClick(kCx, kCy, {});
  t.g().OnMouseUp(kCx, kCy, {});
  EXPECT_EQ(control->GetValue(), 0.0);
  EXPECT_EQ(counted.actions, 2);
}

TEST(SwitchControl, OnlyTheConstructorRectangleTakesClicks) {
  ControlContext t;
  Counted counted;
  auto* control =
      t.attach(new SwitchControl(kBounds, -1, 2, counted.action(), Vistrel::switchStyle, "channel"));
  // The label and the value text lie below bounds, inside the drawing rectangle.
  const IRECT drawn = control->GetRECT();
  ASSERT_GT(drawn.B, kBounds.B + 20);
  t.click(kCx, kBounds.B + 10);
  t.click(kCx, drawn.B - 2);
  EXPECT_EQ(counted.actions, 0);
  // Outside the circle but inside bounds.
  t.click(kBounds.L + 1, kBounds.T + 1);
  EXPECT_EQ(counted.actions, 1);
  EXPECT_EQ(control->GetValue(), 1.0);
}

TEST(SwitchControl, ZeroWidthBoundsGiveAUnitSquareOnTheirCentre) {
  SwitchControl control({50, 20, 50, 46}, -1, 2, nullptr, Vistrel::switchStyle, "");
  // Before attachment the drawing rectangle is the square and the provisional value strip under it.
  EXPECT_EQ(control.GetRECT(), IRECT(49.5f, 32.5f, 50.5f, 33.5f + 4.f + 15.f));
}

TEST(SwitchControl, GlowsWhileHoveredOrPressedAndDrawsItsLabelAndValue) {
  ControlContext t;
  auto* control = t.attach(new SwitchControl(kBounds, -1, 3, nullptr, Vistrel::switchStyle, "channel"));
  control->setValueString("stereo");
  t.g().ProcessFrame();
  const IColor idle = t.pixel(kCx, kCy);
  EXPECT_TRUE(ColorNear(idle, COLOR_WHITE, 0));
  // The label under the circle, the value text in the strip of one value-text size at the bottom.
  const IRECT drawn = control->GetRECT();
  EXPECT_GT(t.ink({drawn.L, kBounds.B, drawn.R, drawn.B - 15}), 5.0);
  EXPECT_GT(t.ink({drawn.L, drawn.B - 15, drawn.R, drawn.B + 1}), 5.0);

  t.hover(kCx, kCy);
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.pixel(kCx, kCy), design::theme::blue[9], 1));
  // The glow ends at the circle: the corners of bounds stay white.
  EXPECT_TRUE(ColorNear(t.pixel(kBounds.L + 1, kBounds.T + 1), COLOR_WHITE, 0));

  t.g().OnMouseDown(kCx, kCy, {});
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.pixel(kCx, kCy), design::theme::blue[10], 1));
}

TEST(SwitchControl, ReleasedAfterDraggingOutItKeepsTheStepAndGlowsNoMore) {
  ControlContext t;
  auto* control = t.attach(new SwitchControl(kBounds, -1, 2, nullptr, Vistrel::switchStyle, "mode"));
  t.hover(kCx, kCy);
  t.g().OnMouseDown(kCx, kCy, {});
  t.g().OnMouseDrag(150, 100, 101, 67, {});
  t.g().OnMouseUp(150, 100, {});
  t.g().ProcessFrame();
  EXPECT_EQ(control->GetValue(), 1.0);
  EXPECT_FALSE(control->GetMouseIsOver());
  EXPECT_TRUE(ColorNear(t.pixel(kCx, kCy), COLOR_WHITE, 0));
}

}  // namespace
}  // namespace qf::control::test
