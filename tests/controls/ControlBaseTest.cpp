/*
 * Checks the layout, drawing, restyling and mouse handling that ControlBase gives its subclasses,
 * and the number formatting of toFixedString, through a minimal subclass attached to an offscreen
 * context. Attaching runs the probe's OnInit, which places its label and then its value strip
 * around a fixed widget rectangle. The tests then read back the resulting rectangles, or render a
 * frame and measure pixels. Pixels show the last rendered frame, so a drawing test calls
 * ProcessFrame after changing a control and before measuring it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "controls/ControlBase.h"
#include "design/EditorConstants.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
using design::Style;
using iplug::igraphics::IMouseMod;

// A subclass as the widgets are written: it lays out its texts when attached, fills its widget with a
// pattern derived from the style and draws both texts; it shows its rectangles to the test.
class ProbeControl : public ControlBase {
 public:
  // A position of -2 leaves that text without a layout. -1 cannot serve for this, because the
  // tests pass it as an unknown position.
  ProbeControl(const IRECT& bounds, const Style& style, const std::string& label, int labelPosition = -2,
               int valuePosition = -2)
      : ControlBase(bounds, -1, nullptr, style, label),
        labelPosition(labelPosition),
        valuePosition(valuePosition) {
    // While the base constructor runs, virtual calls do not reach this override, so the pattern is
    // first built here.
    onStyleChanged();
  }

  void OnInit() override {
    // The label goes first, because the value strip is placed against the rectangle the label
    // leaves.
    if (labelPosition != -2) layoutLabel(GetUI(), labelString, labelPosition, style.labelGap);
    if (valuePosition != -2) layoutValue(valuePosition, labelPosition != -2);
  }
  // Only the press is recorded here. The probe has no OnMouseUp of its own, so clearing the flag
  // on release is left to the base class.
  void OnMouseDown(float, float, const IMouseMod&) override { mouseDown = true; }
  void onStyleChanged() override {
    ++styleChanges;
    fill = style.getColor(ColorRole::accent);
  }
  void Draw(IGraphics& g) override {
    // The fill comes before the texts, since a label at position 4 or a value laid over the widget
    // would otherwise be covered.
    g.FillRect(fill.GetSolidColor(), widgetBounds);
    drawLabel(g);
    drawValue(g);
  }

  const IRECT& widget() const { return widgetBounds; }
  const IRECT& label() const { return labelBounds; }
  const IRECT& value() const { return valueBounds; }
  bool pressed() const { return mouseDown; }

  int labelPosition;
  int valuePosition;
  int styleChanges = 0;
  iplug::igraphics::IPattern fill;
};

// Shows both texts, labels 6 units from the widget.
Style textStyle() {
  Style s = Vistrel::switchStyle;
  s.labelGap = 6.f;
  return s;
}

const IRECT kWidget{80, 40, 120, 80};

// The label's box as the context measures it about the origin.
IRECT measuredLabel(ControlContext& t, const std::string& text) {
  IRECT box;
  t.g().MeasureText(textStyle().labelText, text.c_str(), box);
  return box;
}

struct LabelCase {
  int position;
  // Where the box's centre should land, and which edge must sit at the gap.
  float expectedCentreX;
  float expectedCentreY;
};

TEST(ControlBaseLayout, LabelBoxIsPlacedAgainstTheWidgetAtTheGap) {
  ControlContext t;
  const IRECT box = measuredLabel(t, "freeze");
  ASSERT_GT(box.W(), 0.f);
  const float gap = 6.f;
  // The widget spans 80 to 120 across and 40 to 80 down. At position 0 the label's right edge is
  // at 80 - 6 = 74, so its centre lies half a box width further left. At 1 its bottom edge is at
  // 34, and at 3 its top edge is at 86. Position 4 centres it on the widget without using the gap.
  const LabelCase cases[] = {
      {0, kWidget.L - gap - box.W() / 2, kWidget.MH()},
      {1, kWidget.MW(), kWidget.T - gap - box.H() / 2},
      {3, kWidget.MW(), kWidget.B + gap + box.H() / 2},
      {4, kWidget.MW(), kWidget.MH()},
      // Unknown positions place the label below, as 3 does.
      {2, kWidget.MW(), kWidget.B + gap + box.H() / 2},
      {5, kWidget.MW(), kWidget.B + gap + box.H() / 2},
      {-1, kWidget.MW(), kWidget.B + gap + box.H() / 2},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.position);
    // Earlier probes stay attached at the same place, which does not matter because this test
    // reads rectangles and renders nothing.
    auto* control = t.attach(new ProbeControl(kWidget, textStyle(), "freeze", c.position));
    const IRECT& label = control->label();
    EXPECT_NEAR(label.W(), box.W(), 1e-4);
    EXPECT_NEAR(label.H(), box.H(), 1e-4);
    EXPECT_NEAR(label.MW(), c.expectedCentreX, 1e-4);
    EXPECT_NEAR(label.MH(), c.expectedCentreY, 1e-4);
    EXPECT_EQ(control->GetRECT(), kWidget.Union(label));
    // Layout enlarges the drawing rectangle only; the hit rectangle stays on the widget.
    EXPECT_EQ(control->GetTargetRECT(), kWidget);
  }
}

TEST(ControlBaseLayout, ValueStripLiesUnderTheLabelAboveTheWidgetOrOverIt) {
  ControlContext t;
  const float h = textStyle().valueText.mSize;

  auto* below = t.attach(new ProbeControl(kWidget, textStyle(), "channel", 3, 1));
  const IRECT& label = below->label();
  // As wide as the drawing rectangle the label left, which is the wider of the two here.
  const IRECT widest = kWidget.Union(label);
  EXPECT_EQ(below->value(), IRECT(widest.L, label.B, widest.R, label.B + h));
  EXPECT_EQ(below->GetRECT(), widest.Union(below->value()));

  auto* above = t.attach(new ProbeControl(kWidget, textStyle(), "", -2, 0));
  // With no label the strip is as wide as the widget and touches its top edge at y = 40, without a
  // gap.
  EXPECT_EQ(above->value(), IRECT(kWidget.L, kWidget.T - h, kWidget.R, kWidget.T));
  EXPECT_EQ(above->GetRECT(), IRECT(kWidget.L, kWidget.T - h, kWidget.R, kWidget.B));

  for (int position : {2, 3, -1}) {
    auto* over = t.attach(new ProbeControl(kWidget, textStyle(), "", -2, position));
    EXPECT_EQ(over->value(), kWidget) << position;
  }
}

TEST(ControlBaseLayout, EmptyLabelIsAPointThatStillStretchesTheDrawingRect) {
  ControlContext t;
  auto* control = t.attach(new ProbeControl(kWidget, textStyle(), "", 3, 1));
  // The gap applies even to an empty label: it collapses to the point (100, 86), and the value
  // strip starts at 86 instead of at the widget's bottom edge, 80.
  const float placement = kWidget.B + 6.f;
  const float h = textStyle().valueText.mSize;
  EXPECT_EQ(control->label(), IRECT(kWidget.MW(), placement, kWidget.MW(), placement));
  EXPECT_EQ(control->value(), IRECT(kWidget.L, placement, kWidget.R, placement + h));
  EXPECT_EQ(control->GetRECT(), IRECT(kWidget.L, kWidget.T, kWidget.R, placement + h));
}

TEST(ControlBaseDrawing, LabelIsDrawnOnlyOnceLaidOutAndWhileTheStyleShowsIt) {
  ControlContext t;
  Style shown = textStyle();
  shown.showValue = false;
  // This probe has a label string but no layout. The area checked below starts at y = 30, just
  // under its fill, so any ink there would be its label.
  t.attach(new ProbeControl({20, 10, 40, 30}, shown, "freeze"));
  auto* laidOut = t.attach(new ProbeControl(kWidget, shown, "freeze", 3));
  t.g().ProcessFrame();
  EXPECT_EQ(t.ink({0, 30, 60, 120}), 0.0);
  EXPECT_GT(t.ink(laidOut->label()), 1.0);

  Style hidden = shown;
  hidden.showLabel = false;
  // Replacing the style turns the label off but keeps its rectangle, so the same area can be
  // measured again.
  laidOut->setStyle(hidden);
  t.g().ProcessFrame();
  EXPECT_EQ(t.ink(laidOut->label()), 0.0);

  // Laying out shows the label whatever the style said; a colour change leaves the flag alone.
  auto* shownByLayout = t.attach(new ProbeControl({150, 10, 190, 50}, hidden, "mode", 3));
  shownByLayout->setColors(design::theme::orange);
  t.g().ProcessFrame();
  EXPECT_GT(t.ink(shownByLayout->label()), 1.0);
}

TEST(ControlBaseDrawing, HiddenValueTextIsNotDrawnButCountsInTheDrawingRect) {
  ControlContext t;
  Style style = textStyle();
  style.showValue = false;
  auto* control = t.attach(new ProbeControl(kWidget, style, "", -2, 1));
  control->setValueString("12.5 dB");
  t.g().ProcessFrame();
  EXPECT_EQ(t.ink(control->value()), 0.0);
  // The strip reserves its height while hidden, so showing the value later needs no new layout.
  EXPECT_EQ(control->GetRECT().B, kWidget.B + style.valueText.mSize);

  style.showValue = true;
  control->setStyle(style);
  t.g().ProcessFrame();
  EXPECT_GT(t.ink(control->value()), 1.0);
}

TEST(ControlBaseDrawing, DisabledControlDrawsItsTextsAtAQuarterOfTheirWeight) {
  ControlContext t(200, 140);
  auto* control = t.attach(new ProbeControl(kWidget, textStyle(), "channel", 3, 1));
  control->setValueString("stereo");
  t.g().ProcessFrame();
  // Both texts lie below the widget, so its fill adds nothing to these sums. Ink on white grows in
  // proportion to opacity, which makes the ratio of the sums the opacity applied.
  const double label = t.ink(control->label());
  const double value = t.ink(control->value());
  control->SetDisabled(true);
  t.g().ProcessFrame();
  EXPECT_NEAR(t.ink(control->label()) / label, 0.25, 0.02);
  EXPECT_NEAR(t.ink(control->value()) / value, 0.25, 0.02);
}

TEST(ControlBaseStyle, SetColorsRebuildsTheDerivedPatternAndTheNextFrameShowsIt) {
  ControlContext t;
  auto* control = t.attach(new ProbeControl(kWidget, textStyle(), "freeze", 3));
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.pixel(100, 60), design::theme::blue[7], 0));
  // The count is taken after attaching, so only the call caused by setColors is measured.
  const int before = control->styleChanges;
  control->setColors(design::theme::green);
  EXPECT_EQ(control->styleChanges, before + 1);
  EXPECT_EQ(control->getStyle().labelGap, 6.f);
  EXPECT_TRUE(t.g().ProcessFrame());
  EXPECT_TRUE(ColorNear(t.pixel(100, 60), design::theme::green[7], 0));
}

struct ReleaseCase {
  const char* where;
  float x;
  float y;
  bool hoverStays;
};

// With no text laid out, the drawing rectangle is the widget itself. It is half-open: x = 80 is
// inside, while x = 120 and y = 80 are outside. The press ends wherever the button is released;
// only the hover depends on the place.
TEST(ControlBaseMouse, ReleaseOutsideTheDrawingRectOrOnItsFarEdgesClearsTheHover) {
  const ReleaseCase cases[] = {
      {"inside", 100, 60, true},       {"left edge", 80, 60, true},  {"right edge", 120, 60, false},
      {"bottom edge", 100, 80, false}, {"outside", 150, 100, false},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.where);
    ControlContext t;
    auto* control = t.attach(new ProbeControl(kWidget, textStyle(), ""));
    t.hover(100, 60);
    t.g().OnMouseDown(100, 60, {});
    ASSERT_TRUE(control->pressed());
    ASSERT_TRUE(control->GetMouseIsOver());
    t.g().OnMouseUp(c.x, c.y, {});
    EXPECT_FALSE(control->pressed());
    EXPECT_EQ(control->GetMouseIsOver(), c.hoverStays);
  }
}

TEST(ControlBaseMouse, ClicksOnTheLaidOutTextsDoNotReachTheControl) {
  ControlContext t;
  auto* control = t.attach(new ProbeControl(kWidget, textStyle(), "freeze", 3, 1));
  const IRECT label = control->label();
  // This point is inside the drawing rectangle but outside the hit rectangle, which ends at the
  // widget's bottom edge.
  t.g().OnMouseDown(label.MW(), label.MH(), {});
  EXPECT_FALSE(control->pressed());
  t.g().OnMouseDown(kWidget.R - 1, kWidget.B - 1, {});
  EXPECT_TRUE(control->pressed());
}

struct FixedCase {
  double value;
  int precision;
  const char* expected;
};

TEST(ToFixedString, WritesTheStoredValueInFixedNotation) {
  // -0.5 at precision 0 is a tie that rounds to the even 0 and keeps its sign, hence "-0".
  const FixedCase cases[] = {
      {2.5, 2, "2.50"},
      {20, 0, "20"},
      {-0.5, 0, "-0"},
      // The stored double lies just below 1.005.
      {1.005, 2, "1.00"},
      {-3, 1, "-3.0"},
      {0.15, 2, "0.15"},
      {1234567.0, 1, "1234567.0"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
      {-std::numeric_limits<double>::infinity(), 1, "-inf"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(toFixedString(c.value, c.precision), c.expected) << c.value << " / " << c.precision;
  }
  // The text of a NaN may carry a sign or other decoration depending on the platform, so only the
  // part "nan" is required.
  EXPECT_NE(toFixedString(std::nan(""), 1).find("nan"), std::string::npos);
}

}  // namespace
}  // namespace qf::control::test
