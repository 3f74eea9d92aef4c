#pragma once
// A control that fills its rectangle with a pattern; AttachPanelBackground puts one behind everything.

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IPattern.h"

namespace iplug::igraphics {

class IPanelControl : public IControl {
 public:
  IPanelControl(const IRECT& bounds, const IPattern& pattern);

  void Draw(IGraphics& g) override;

  void SetPattern(const IPattern& pattern);
  const IPattern& GetPattern() const { return mPattern; }

 private:
  IPattern mPattern;
};

}  // namespace iplug::igraphics
