/*
 * Draws a round button whose face follows a fixed order of precedence: pressed, then on, then
 * hovered, otherwise just the ring and label. The on glow is derived data, rebuilt with each style
 * change.
 */
#include "controls/ButtonControl.h"

#include "controls/Glow.h"

namespace qf::control {

namespace {

// Laid over the on glow while the pointer is over the button.
constexpr iplug::igraphics::IColor hoverWash{60, 255, 255, 255};

}  // namespace

ButtonControl::ButtonControl(const IRECT& bounds, int paramIdx, IActionFunction action,
                             const design::Style& style, const std::string& label)
    : SwitchControl(bounds, paramIdx, 2, std::move(action), style, label) {
  // Named with its class because a virtual call made inside the base constructor cannot reach this
  // override, which would leave onPattern without its gradient.
  ButtonControl::onStyleChanged();
}

void ButtonControl::onStyleChanged() {
  SwitchControl::onStyleChanged();
  onPattern = makeGlow(centreX(), centreY(), radius(), style.getColor(design::ColorRole::accent));
}

void ButtonControl::Draw(IGraphics& g) {
  g.PathCircle(centreX(), centreY(), radius());
  if (mouseDown) {
    fillCircle(g, pressedPattern);
  } else if (GetValue() == 1.0) {
    fillCircle(g, onPattern);
    if (mMouseIsOver) fillCircle(g, iplug::igraphics::IPattern(hoverWash));
  } else if (mMouseIsOver) {
    fillCircle(g, hoverPattern);
  }
  strokeRing(g);
  drawLabel(g);
}

}  // namespace qf::control
