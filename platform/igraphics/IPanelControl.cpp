/*
 * Paints the control's rectangle with its pattern: solid colours by a direct fill, gradients
 * through the path.
 */
#include "platform/igraphics/IPanelControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IPanelControl::IPanelControl(const IRECT& bounds, const IPattern& pattern)
    : IControl(bounds), mPattern(pattern) {}

void IPanelControl::Draw(IGraphics& g) {
  if (mPattern.GetType() == EPatternType::Solid) {
    g.FillRect(mPattern.GetSolidColor(), mRECT, &mBlend);
  } else {
    g.PathRect(mRECT);
    // Default options do not preserve the path, so it is cleared for later drawing.
    g.PathFill(mPattern, IFillOptions(), &mBlend);
  }
}

void IPanelControl::SetPattern(const IPattern& pattern) {
  mPattern = pattern;
  SetDirty(false);
}

}  // namespace iplug::igraphics
