/*
 * Draws a knob from its value and changes that value by drag or wheel. The constructor fixes the
 * geometry that drawing and glows share; OnInit later adds the text boxes, once there is a
 * graphics context to measure with. Value changes mark the control dirty with its action, while a
 * press only asks for a redraw.
 */
#include "controls/KnobControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using namespace iplug::igraphics;
using design::ColorRole;

KnobControl::KnobControl(const IRECT& bounds, int paramIdx, IActionFunction action,
                         const design::Style& style, const std::string& label, double gearing_,
                         const std::pair<float, float>& angles)
    : ControlBase(bounds, paramIdx, std::move(action), style, label),
      gearing(gearing_),
      startAngle(angles.first),
      endAngle(angles.second) {
  // At least one unit, so empty bounds still give a radius above zero. Bounds of 60 by 100 give a
  // radius of 30, an inner radius of 15 and a track 6 wide.
  const float s = std::max(1.f, std::min(bounds.W(), bounds.H()));
  const float left = bounds.MW() - s / 2.f;
  const float top = bounds.MH() - s / 2.f;
  widgetBounds = IRECT(left, top, left + s, top + s);
  centerX = widgetBounds.MW();
  centerY = widgetBounds.MH();
  radius = widgetBounds.W() / 2.f;
  innerRadius = radius * 0.5f;
  trackWidth = static_cast<float>(static_cast<double>(radius) * 0.2);
  // Must follow the geometry above, as the glows take their centre and radius from it.
  onStyleChanged();
  SetRECT(widgetBounds);
  mDblAsSingleClick = true;
}

void KnobControl::onStyleChanged() {
  auto glow = [this](ColorRole role) {
    return IPattern::CreateRadialGradient(widgetBounds.MW(), widgetBounds.MH(), innerRadius,
                                          {{style.getColor(role), 0.2f}, {COLOR_WHITE, 1.f}});
  };
  hoverPattern = glow(ColorRole::hoverGlow);
  pressedPattern = glow(ColorRole::pressedGlow);
}

void KnobControl::OnMouseDown(float, float, const IMouseMod& mod) {
  if (mod.A && defaultAction) defaultAction();
  mouseDown = true;
  SetDirty(false);
}

void KnobControl::OnMouseDrag(float, float, float, float dY, const IMouseMod&) {
  // Top minus bottom is negative, which makes an upward drag (negative dY) raise the value: -20
  // over a height of 100 with a gearing of 4 adds 0.05.
  const double v = GetValue() + dY / static_cast<double>(mTargetRECT.T - mTargetRECT.B) / gearing;
  SetValue(v);
  SetDirty(true);
}

void KnobControl::OnMouseWheel(float, float, const IMouseMod&, float d) {
  // Gearing multiplies here but divides in a drag, so raising it makes the wheel coarser and drags
  // finer.
  SetValue(GetValue() + d * gearing);
  SetDirty(true);
}

void KnobControl::OnInit() {
  layoutLabel(GetUI(), labelString, labelBelow, style.labelGap);
  // Comes after the label, since the value box hangs from the label's bottom edge and takes the
  // width of the drawing rectangle the label may have widened.
  layoutValue(valueBelow, true);
}

void KnobControl::Draw(IGraphics& g) {
  const auto angle = static_cast<float>(startAngle + GetValue() * (endAngle - startAngle));

  g.PathClear();
  g.PathRadialLine(centerX, centerY, startAngle, innerRadius, radius);
  g.PathRadialLine(centerX, centerY, endAngle, innerRadius, radius);
  g.PathCircle(centerX, centerY, radius - trackWidth);
  g.PathStroke(style.getColor(ColorRole::trackLine), 1.f);

  // Stroked along the middle of the track, so its thickness fills the band exactly: with a radius
  // of 30 and a width of 6 it covers 24 to 30.
  g.PathArc(centerX, centerY, radius - trackWidth * 0.5f, startAngle, angle);
  g.PathStroke(style.getColor(ColorRole::accent), trackWidth);

  g.PathArc(centerX, centerY, radius - trackWidth, startAngle, endAngle);
  g.PathStroke(style.getColor(ColorRole::frameLine), 1.f);

  g.PathRadialLine(centerX, centerY, angle, innerRadius, radius);
  g.PathStroke(style.getColor(ColorRole::foreground), 1.f);

  g.PathCircle(centerX, centerY, innerRadius);
  if (mouseDown) {
    // The true keeps the circle's path after the fill, so the outline stroke below still has it.
    g.PathFill(pressedPattern, IFillOptions(true));
  } else if (mMouseIsOver) {
    g.PathFill(hoverPattern, IFillOptions(true));
  }
  g.PathStroke(style.getColor(ColorRole::foreground), 1.5f);

  drawLabel(g);
  drawValue(g);
}

}  // namespace qf::control
