#pragma once
// A round switch that steps through a fixed number of states on each click (the value of state k of n
// is k / (n - 1), wrapping to 0 after the last), glows while hovered or pressed and shows its label and
// value text below the circle. Owned by the graphics context; main thread only.

#include <string>

#include "controls/ControlBase.h"
#include "platform/igraphics/IPattern.h"

namespace qf::control {

class SwitchControl : public ControlBase {
 public:
  // The circle is the centred square of the shorter side of bounds; the whole of bounds takes clicks.
  SwitchControl(const IRECT& bounds, int paramIdx, int nStates, IActionFunction action,
                const design::Style& style, const std::string& label);
  ~SwitchControl() override = default;

  // Steps to the next state and runs the action; each click of a double click is a step.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  // Lays out the label below the circle and the value text below the label.
  void OnInit() override;
  void Draw(IGraphics& g) override;
  // Rebuilds the hover and press glows in the current colours.
  void onStyleChanged() override;

 protected:
  float centreX() const { return widgetBounds.MW(); }
  float centreY() const { return widgetBounds.MH(); }
  float radius() const { return 0.5f * widgetBounds.W(); }
  // Fills the circle path with pattern, keeping the path for the ring.
  void fillCircle(IGraphics& g, const iplug::igraphics::IPattern& pattern) const;
  void strokeRing(IGraphics& g) const;

  int nStates;
  iplug::igraphics::IPattern hoverPattern{iplug::igraphics::EPatternType::Radial};
  iplug::igraphics::IPattern pressedPattern{iplug::igraphics::EPatternType::Radial};
};

}  // namespace qf::control
