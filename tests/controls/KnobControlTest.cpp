/*
 * Sends synthetic mouse events to a KnobControl and checks the value it reports and the pixels it
 * draws. In the fixture, Make has to come first: it attaches a knob whose action appends to
 * values, after which SetValue places the knob and Polar reads a pixel by clock angle. Pixel reads
 * show the last frame drawn, so ProcessFrame or frame has to run between a change and its check.
 * The drag test builds a new context per case, because each needs its own bounds and a start at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/KnobControl.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
namespace theme = design::theme;

// The editor's knob: 56 units square, gearing 4, a 270-degree sweep from the lower left.
const IRECT kBounds{20, 20, 76, 76};
constexpr float kCX = 48.f, kCY = 48.f;
// Middle of the value band (22.4..28) and a radius on the pointer between the disc and the ring.
constexpr float kBand = 25.2f, kPointer = 18.f;

struct KnobControlTest : ::testing::Test {
  // Scale 4: unit-wide lines cover whole pixels.
  KnobControlTest() : t(200, 140, 4.f) {}

  // kNoParameter leaves the knob unlinked to a plug-in parameter, so its value changes through the
  // test's own calls and events. With gearing 4, a drag over the full range takes four knob
  // heights, 224 units.
  KnobControl* Make(const IRECT& bounds = kBounds, const design::ColorSet& colors = theme::blue) {
    knob = t.attach(new KnobControl(bounds, kNoParameter,
                                    [this](IControl* c) { values.push_back(c->GetValue()); },
                                    makeStyle(colors), "v. zoom", 4.0, {225.f, 495.f}));
    return knob;
  }
  void SetValue(double v) {
    knob->SetValue(v);
    // Asks for a redraw without running the action, so values holds what mouse events reported and
    // not what the test set.
    knob->SetDirty(false);
  }
  // The pixel at `angle` degrees clockwise from twelve o'clock and radius r from the knob's centre.
  IColor Polar(float angle, float r) {
    // Screen y grows downwards, hence the minus before the cosine. Angle 225 with r 18 gives about
    // (35.3, 60.7), lower left of the centre; 495 is the same direction as 135, lower right.
    const double a = angle * M_PI / 180.0;
    return t.at(kCX + r * static_cast<float>(std::sin(a)), kCY - r * static_cast<float>(std::cos(a)));
  }

  WidgetContext t;
  KnobControl* knob = nullptr;
  std::vector<double> values;
};

TEST_F(KnobControlTest, ValueArcRunsFromTheStartAngleToTheValue) {
  Make();
  const IColor accent = role(theme::blue, ColorRole::accent);
  struct Case {
    double value;
    std::vector<std::pair<float, bool>> lit;  // angle, inside the value arc
  };
  // The arc ends at 225 + value * 270 degrees: at 0.5 that is 360, so 355 is lit and 365 is not.
  // 228 and 492 lie 3 degrees inside the ends of the sweep, clear of blended edge pixels.
  for (const Case& c : {Case{0.0, {{228, false}, {300, false}, {492, false}}},
                        Case{0.5, {{228, true}, {355, true}, {365, false}, {492, false}}},
                        Case{1.0, {{228, true}, {300, true}, {492, true}}}}) {
    SetValue(c.value);
    t.g().ProcessFrame();
    for (auto [angle, lit] : c.lit) {
      EXPECT_TRUE(ColorNear(Polar(angle, kBand), lit ? accent : COLOR_WHITE, 2))
          << "value " << c.value << " angle " << angle;
    }
    // The gap below the centre lies outside the sweep at every value.
    EXPECT_TRUE(ColorNear(Polar(180, kBand), COLOR_WHITE, 0)) << c.value;
  }
}

TEST_F(KnobControlTest, PointerLiesOnTheTickOfTheEndItHasReached) {
  Make();
  const IColor pointer = role(theme::blue, ColorRole::foreground);
  const IColor tick = role(theme::blue, ColorRole::trackLine);
  SetValue(0.0);
  t.g().ProcessFrame();
  // At an end the pointer covers that end's tick, so the tick colour is expected at the opposite
  // end.
  EXPECT_TRUE(ColorNear(Polar(225, kPointer), pointer, 2));
  EXPECT_TRUE(ColorNear(Polar(495, kPointer), tick, 2));
  SetValue(1.0);
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(Polar(225, kPointer), tick, 2));
  EXPECT_TRUE(ColorNear(Polar(495, kPointer), pointer, 2));
}

TEST_F(KnobControlTest, CentreGlowsWhileHoveredAndMoreWhilePressed) {
  Make();
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), COLOR_WHITE, 0));
  t.g().OnMouseOver(kCX, kCY, IMouseMod());
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), role(theme::blue, ColorRole::hoverGlow), 1));
  t.g().OnMouseDown(kCX, kCY, IMouseMod(true));
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), role(theme::blue, ColorRole::pressedGlow), 1));
  // Released outside the drawing rectangle: neither pressed nor hovered.
  t.g().OnMouseUp(190, 5, IMouseMod(true));
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), COLOR_WHITE, 0));
}

TEST_F(KnobControlTest, NewColoursShowInTheArcsAndTheRebuiltGlows) {
  Make();
  SetValue(1.0);
  knob->setColors(theme::orange);
  t.g().OnMouseOver(kCX, kCY, IMouseMod());
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(Polar(300, kBand), role(theme::orange, ColorRole::accent), 2));
  EXPECT_TRUE(ColorNear(t.at(kCX, kCY), role(theme::orange, ColorRole::hoverGlow), 1));
  t.g().OnMouseDown(kCX, kCY, IMouseMod(true));
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), role(theme::orange, ColorRole::pressedGlow), 1));
}

TEST(KnobControl, DragOverTheHitHeightChangesTheValueByOneOverGearing) {
  struct Case {
    IRECT bounds;
    float travel;  // upwards, in units
    double value;
  };
  // A bounds rectangle that is not square sets the drag scale by its own height.
  for (const Case& c : {Case{kBounds, 56, 0.25}, Case{kBounds, 28, 0.125}, Case{{20, 0, 76, 112}, 56, 0.125},
                        Case{{0, 20, 112, 76}, 56, 0.25}}) {
    WidgetContext ctx;
    std::vector<double> seen;
    KnobControl* k = ctx.attach(new KnobControl(c.bounds, kNoParameter,
                                                [&](IControl* ctl) { seen.push_back(ctl->GetValue()); },
                                                makeStyle(theme::blue), "", 4.0, {225.f, 495.f}));
    // Four equal steps, each with 3 units of sideways motion that must not count. The gain is
    // travel / height / gearing: 56 / 56 / 4 = 0.25, and 56 / 112 / 4 = 0.125 for the tall bounds.
    ctx.pressAndDrag(c.bounds.MW(), c.bounds.MH(), 3.f, -c.travel / 4, 4);
    EXPECT_DOUBLE_EQ(k->GetValue(), c.value);
    // One report for each drag event and none for the press.
    EXPECT_EQ(seen.size(), 4u);
  }
}

TEST_F(KnobControlTest, DragPastAnEndClampsAndTurnsBackAtOnce) {
  Make();
  // 300 units up would add 300 / 224 = 1.34, so the value stops at 1. The overshoot is dropped:
  // the next 14 units down take effect at once and give 0.9375.
  t.pressAndDrag(kCX, kCY, 0, -100, 3);
  EXPECT_EQ(knob->GetValue(), 1.0);
  t.g().OnMouseDrag(kCX, kCY, 0, 14, IMouseMod(true));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0 - 14.0 / 56 / 4);
  t.g().OnMouseDrag(kCX, kCY, 0, 500, IMouseMod(true));
  EXPECT_EQ(knob->GetValue(), 0.0);
  EXPECT_EQ(values.size(), 5u);
}

TEST_F(KnobControlTest, WheelAddsTheDeltaTimesTheGearing) {
  Make();
  struct Case {
    float delta;
    double value;
  };
  // The vector comparison below is exact, so the expected values repeat the float-to-double
  // arithmetic; 0.05f * 4.0 is not quite 0.2. A delta of 1 would add 4 and is clamped to the end
  // of the range.
  for (const Case& c :
       {Case{0.05f, 0.5 + 0.05f * 4.0}, Case{-0.025f, 0.5 - 0.025f * 4.0}, Case{1.f, 1.0}, Case{-1.f, 0.0}}) {
    SetValue(0.5);
    values.clear();
    t.g().OnMouseWheel(kCX, kCY, IMouseMod(), c.delta);
    EXPECT_DOUBLE_EQ(knob->GetValue(), c.value) << c.delta;
    EXPECT_EQ(values, std::vector<double>{c.value});
  }
}

TEST_F(KnobControlTest, AltClickRunsTheDefaultActionAndOnlyPresses) {
  Make();
  int resets = 0;
  knob->setDefaultAction([&] { ++resets; });
  SetValue(0.3);
  const IMouseMod alt(true, false, false, false, true);
  t.click(kCX, kCY, alt);
  EXPECT_EQ(resets, 1);
  t.click(kCX, kCY);
  t.click(kCX, kCY, IMouseMod(false, true));
  EXPECT_EQ(resets, 1);
  // The second click of a double click is another press: an alt double click resets twice.
  t.g().OnMouseDown(kCX, kCY, alt);
  t.g().OnMouseUp(kCX, kCY, alt);
  t.g().OnMouseDblClick(kCX, kCY, alt);
  t.g().OnMouseUp(kCX, kCY, alt);
  EXPECT_EQ(resets, 3);
  t.doubleClick(kCX, kCY);
  EXPECT_EQ(resets, 3);
  // None of these presses moved the knob or ran its action, whether or not the default action was
  // called.
  EXPECT_EQ(knob->GetValue(), 0.3);
  EXPECT_TRUE(values.empty());
}

TEST_F(KnobControlTest, AltClickWithoutDefaultActionOnlyPresses) {
  Make();
  t.g().OnMouseDown(kCX, kCY, IMouseMod(true, false, false, false, true));
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), role(theme::blue, ColorRole::pressedGlow), 1));
  EXPECT_EQ(knob->GetValue(), 0.0);
  EXPECT_TRUE(values.empty());
}

TEST_F(KnobControlTest, LabelAndValueDrawBelowTheKnobButTakeNoClicks) {
  Make();
  knob->setValueString("0.00 dB");
  const IRECT drawn = knob->GetRECT();
  EXPECT_EQ(drawn.T, kBounds.T);
  EXPECT_GT(drawn.B, kBounds.B + 15);
  EXPECT_EQ(knob->GetTargetRECT(), kBounds);
  t.g().ProcessFrame();
  EXPECT_GT(t.inkIn({kBounds.L, kBounds.B, kBounds.R, drawn.B}), 0);

  // Halfway down the strip added for the texts: inside the drawing rectangle but outside the
  // target rectangle.
  const float belowX = kCX, belowY = (kBounds.B + drawn.B) / 2;
  t.g().OnMouseWheel(belowX, belowY, IMouseMod(), 0.1f);
  t.g().OnMouseDown(belowX, belowY, IMouseMod(true));
  EXPECT_TRUE(ColorNear(t.frame(kCX, kCY), COLOR_WHITE, 0));
  EXPECT_TRUE(values.empty());
}

TEST_F(KnobControlTest, KnobIsTheCentredSquareOfTheShorterSideButTheWholeBoundsTakeClicks) {
  Make({0, 20, 112, 76});
  // The square spans 28..84; its centre is the knob's centre whatever the bounds' width.
  t.g().OnMouseDown(2, 22, IMouseMod(true));
  EXPECT_TRUE(ColorNear(t.frame(56, 48), role(theme::blue, ColorRole::pressedGlow), 1));
  EXPECT_TRUE(ColorNear(t.at(20, 48), COLOR_WHITE, 0));
}

}  // namespace
}  // namespace qf::control::test
