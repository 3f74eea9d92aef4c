#include <gtest/gtest.h>

#include "controls/ButtonControl.h"
#include "design/EditorConstants.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
using iplug::igraphics::COLOR_WHITE;

// A circle of radius 20 about (40.5, 40.5): pixel (40, 40) lies at its centre and its ring covers pixel
// row 20 at the top.
const IRECT kBounds{20.5f, 20.5f, 60.5f, 60.5f};
constexpr float kCentre = 40.5f;

IColor washed(const IColor& c) {
  auto over = [](int v) { return static_cast<int>(v + (255 - v) * 60 / 255.0 + 0.5); };
  return {255, over(c.R), over(c.G), over(c.B)};
}

struct GlowCase {
  const char* name;
  double value;
  bool hovered;
  bool pressed;
  IColor centre;
};

ButtonControl* buttonIn(ControlContext& t, const GlowCase& c) {
  auto* button = t.attach(new ButtonControl(kBounds, -1, nullptr, Vistrel::switchStyle, "freeze"));
  button->SetValue(c.value);
  if (c.hovered) t.hover(kCentre, kCentre);
  if (c.pressed) t.g().OnMouseDown(kCentre, kCentre, {});
  t.g().ProcessFrame();
  return button;
}

TEST(ButtonControl, GlowFollowsPressOnStateAndHover) {
  const design::ColorSet& blue = design::theme::blue;
  const GlowCase cases[] = {
      {"off", 0, false, false, COLOR_WHITE},
      {"off, hovered", 0, true, false, blue[9]},
      {"on", 1, false, false, blue[7]},
      {"on, hovered", 1, true, false, washed(blue[7])},
      // A press shows the pressed glow whatever the value it steps to.
      {"pressed from off", 0, true, true, blue[10]},
      {"pressed from on", 1, true, true, blue[10]},
  };
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t;
    buttonIn(t, c);
    EXPECT_TRUE(ColorNear(t.pixel(40, 40), c.centre, 2));
  }
}

TEST(ButtonControl, ThemeChangeRecoloursEveryGlowAndTheRingOnTheNextFrame) {
  // A set whose ring colour differs from the themes' too.
  design::ColorSet colors = design::theme::green;
  colors[static_cast<size_t>(ColorRole::foreground)] = {255, 200, 0, 0};
  const GlowCase cases[] = {
      {"hover", 0, true, false, colors[9]},
      {"on", 1, false, false, colors[7]},
      {"pressed", 0, true, true, colors[10]},
  };
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t;
    ButtonControl* button = buttonIn(t, c);
    EXPECT_TRUE(ColorNear(t.pixel(40, 20), design::theme::blue[1], 4));
    button->setColors(colors);
    EXPECT_TRUE(t.g().ProcessFrame());
    EXPECT_TRUE(ColorNear(t.pixel(40, 40), c.centre, 2));
    EXPECT_TRUE(ColorNear(t.pixel(40, 20), colors[1], 4));
  }
}

TEST(ButtonControl, DrawsItsLabelButNoValueText) {
  ControlContext t;
  auto* button = t.attach(new ButtonControl(kBounds, -1, nullptr, Vistrel::switchStyle, "freeze"));
  button->setValueString("on");
  t.g().ProcessFrame();
  // The layout still reserves the value strip, one value-text size at the bottom.
  const IRECT drawn = button->GetRECT();
  EXPECT_GT(t.ink({drawn.L, kBounds.B, drawn.R, drawn.B - 15}), 5.0);
  EXPECT_EQ(t.ink({drawn.L, drawn.B - 15, drawn.R, drawn.B + 1}), 0.0);
}

}  // namespace
}  // namespace qf::control::test
