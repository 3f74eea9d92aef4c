#pragma once
// A rotary knob: its value (0..1) is an arc swept clockwise from startAngle to endAngle, changed by vertical
// drags and the wheel; an alt-click runs the default action. Label below the knob, value text below the
// label, a glow in the centre while hovered or pressed. The graphics context owns it once attached.
// Every operation runs on the main thread.

#include <utility>

#include "controls/ControlBase.h"
#include "platform/igraphics/IPattern.h"

namespace qf::control {

class KnobControl : public ControlBase {
 public:
  // Angles in degrees clockwise from twelve o'clock (start, end); the knob is the square of the shorter side
  // centred in bounds, while the whole of bounds takes clicks and sets the drag scale.
  KnobControl(const iplug::igraphics::IRECT& bounds, int paramIdx, iplug::igraphics::IActionFunction action,
              const design::Style& style, const std::string& label, double gearing,
              const std::pair<float, float>& angles);
  ~KnobControl() override = default;

  // Presses the knob; with alt held it first runs the default action. The value stays.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // The height of the hit rectangle, upwards, changes the value by 1 / gearing; runs the action.
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  // Adds d × gearing; runs the action.
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  // Lays out the label below the knob and the value text below the label.
  void OnInit() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 protected:
  // Rebuilds both glows from the current colours.
  void onStyleChanged() override;

  iplug::igraphics::IPattern hoverPattern{iplug::igraphics::EPatternType::Radial};
  iplug::igraphics::IPattern pressedPattern{iplug::igraphics::EPatternType::Radial};
  double gearing;
  float startAngle;
  float endAngle;
  float centerX = 0.f;
  float centerY = 0.f;
  float radius = 0.f;
  float innerRadius = 0.f;
  float trackWidth = 0.f;
};

}  // namespace qf::control
