#include "controls/SwitchControl.h"

#include <algorithm>

#include "controls/Glow.h"

namespace qf::control {

using iplug::igraphics::IFillOptions;
using iplug::igraphics::IPattern;

SwitchControl::SwitchControl(const IRECT& bounds, int paramIdx, int nStates, IActionFunction action,
                             const design::Style& style, const std::string& label)
    : ControlBase(bounds, paramIdx, std::move(action), style, label), nStates(nStates) {
  mDblAsSingleClick = true;
  const float side = std::max(1.f, std::min(bounds.W(), bounds.H()));
  const float left = bounds.MW() - 0.5f * side;
  const float top = bounds.MH() - 0.5f * side;
  widgetBounds = IRECT(left, top, left + side, top + side);
  // Provisional, until OnInit lays out the texts: the strip keeps the drawing rectangle at least as wide
  // as bounds, which the value text laid out later inherits.
  valueBounds =
      IRECT(bounds.L, widgetBounds.B + 4.f, bounds.R, widgetBounds.B + 4.f + this->style.valueText.mSize);
  updateDrawingRect();
  SwitchControl::onStyleChanged();
}

void SwitchControl::OnInit() {
  // The graphics layer binds no parameter, so the state count stays the constructor's.
  layoutLabel(GetUI(), labelString, labelBelow, style.labelGap);
  layoutValue(valueBelow, true);
}

void SwitchControl::onStyleChanged() {
  hoverPattern = makeGlow(centreX(), centreY(), radius(), style.getColor(design::ColorRole::hoverGlow));
  pressedPattern = makeGlow(centreX(), centreY(), radius(), style.getColor(design::ColorRole::pressedGlow));
}

void SwitchControl::OnMouseDown(float, float, const IMouseMod&) {
  double value;
  if (nStates == 2) {
    value = GetValue() == 0.0 ? 1.0 : 0.0;
  } else {
    // One state gives an infinite step, which wraps to 0 like any step past the last state.
    value = GetValue() + 1.0 / (nStates - 1);
    if (value > 1.0) value = 0.0;
  }
  SetValue(value);
  mouseDown = true;
  SetDirty(true);
}

void SwitchControl::fillCircle(IGraphics& g, const IPattern& pattern) const {
  g.PathFill(pattern, IFillOptions(true));
}

void SwitchControl::strokeRing(IGraphics& g) const {
  g.PathStroke(IPattern(style.getColor(design::ColorRole::foreground)), 1.f);
}

void SwitchControl::Draw(IGraphics& g) {
  g.PathCircle(centreX(), centreY(), radius());
  if (mouseDown) {
    fillCircle(g, pressedPattern);
  } else if (mMouseIsOver) {
    fillCircle(g, hoverPattern);
  }
  strokeRing(g);
  drawLabel(g);
  drawValue(g);
}

}  // namespace qf::control
