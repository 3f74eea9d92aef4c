#pragma once
// One fixed straight line in a fixed colour, for rules across the window. It has no style and ignores the
// theme; the graphics context owns it once attached. [main thread]

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IControl.h"

namespace qf::control {

class LineControl : public iplug::igraphics::IControl {
 public:
  // Bounds span the end points (a zero-height rectangle for a horizontal line); no parameter, no action.
  LineControl(float x1, float y1, float x2, float y2, iplug::igraphics::IColor color);
  ~LineControl() override = default;

  void Draw(iplug::igraphics::IGraphics& g) override;

 protected:
  float x1;
  float x2;
  float y1;
  float y2;
  iplug::igraphics::IColor color;
};

}  // namespace qf::control
