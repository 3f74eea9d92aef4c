/*
 * Hands each frame to the owner's function, passing the control itself so that the function can
 * read its style.
 */
#include "controls/CustomDrawControl.h"

namespace qf::control {

using namespace iplug::igraphics;

CustomDrawControl::CustomDrawControl(IRECT bounds, DrawFunction drawFunction_, const design::Style& style)
    : ControlBase(bounds, kNoParameter, nullptr, style, ""), drawFunction(std::move(drawFunction_)) {}

void CustomDrawControl::Draw(IGraphics& g) { drawFunction(this, g); }

}  // namespace qf::control
