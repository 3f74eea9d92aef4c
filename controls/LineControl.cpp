/*
 * Draws a line of thickness 1 between two points; the base gets their sorted bounding rectangle,
 * while the points stay in the given order so the slope survives.
 */
#include "controls/LineControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using namespace iplug::igraphics;

LineControl::LineControl(float x1_, float y1_, float x2_, float y2_, IColor color_)
    : IControl(IRECT(std::min(x1_, x2_), std::min(y1_, y2_), std::max(x1_, x2_), std::max(y1_, y2_))),
      x1(x1_),
      x2(x2_),
      y1(y1_),
      y2(y2_),
      color(color_) {}

void LineControl::Draw(IGraphics& g) { g.DrawLine(color, x1, y1, x2, y2, nullptr, 1.f); }

}  // namespace qf::control
