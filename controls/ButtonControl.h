#pragma once
// The round switch as a two-state push button: it also glows while on, lightened while hovered, and
// draws only its label (its layout still reserves the value strip). Owned by the graphics context; main
// thread only.

#include <string>

#include "controls/SwitchControl.h"

namespace qf::control {

class ButtonControl : public SwitchControl {
 public:
  ButtonControl(const IRECT& bounds, int paramIdx, IActionFunction action, const design::Style& style,
                const std::string& label);
  ~ButtonControl() override = default;

  void Draw(IGraphics& g) override;
  // Rebuilds the hover, press and on glows in the current colours.
  void onStyleChanged() override;

 protected:
  iplug::igraphics::IPattern onPattern{iplug::igraphics::EPatternType::Radial};
};

}  // namespace qf::control
