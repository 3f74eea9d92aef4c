#pragma once
// A control whose whole drawing is a function its owner hands in; the function reads the control's colours
// through getStyle, so a new colour set shows on the next frame without anything to rebuild. The graphics
// context owns it once attached. Every operation runs on the main thread.

#include <functional>

#include "controls/ControlBase.h"

namespace qf::control {

class CustomDrawControl : public ControlBase {
 public:
  using DrawFunction = std::function<void(CustomDrawControl* self, iplug::igraphics::IGraphics& g)>;

  // No parameter, no action, no label.
  CustomDrawControl(iplug::igraphics::IRECT bounds, DrawFunction drawFunction, const design::Style& style);
  ~CustomDrawControl() override = default;

  // Runs the drawing function and draws nothing else; throws std::bad_function_call when it is empty.
  void Draw(iplug::igraphics::IGraphics& g) override;

 protected:
  DrawFunction drawFunction;
};

}  // namespace qf::control
