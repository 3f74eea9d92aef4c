#pragma once
// A click-to-toggle overlay with a collapsed and an expanded face, each its own hit rectangle, and two
// lists of other controls it shows only in one state. The graphics context owns the overlay and the listed
// controls; the overlay never attaches or deletes them. [main thread]

#include <functional>
#include <vector>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IRECT.h"

namespace qf::control {

class HidingOverlayControl : public iplug::igraphics::IControl {
 public:
  using DrawFunction = std::function<void(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r)>;

  // Drawn over the union of both rectangles, starting collapsed: clicks reach it only in collapsedBounds.
  // The action is never run by the toggle.
  HidingOverlayControl(iplug::igraphics::IRECT collapsedBounds, iplug::igraphics::IRECT expandedBounds,
                       DrawFunction drawCollapsed, DrawFunction drawExpanded,
                       iplug::igraphics::IActionFunction action = nullptr);
  ~HidingOverlayControl() override = default;

  // Toggles the state, shows the controls of the new state's list, hides the other list and moves the hit
  // rectangle to the new face.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // The overlay has no hover look: pointer motion neither flags nor redraws it.
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  // The current face; a missing drawing function fills its rectangle red (expanded) or green (collapsed).
  void Draw(iplug::igraphics::IGraphics& g) override;

  // Filled by the owner, which hides a control it appends to the list hidden at that moment.
  std::vector<iplug::igraphics::IControl*> collapsedControls;
  std::vector<iplug::igraphics::IControl*> expandedControls;

 protected:
  iplug::igraphics::IRECT collapsedBounds;
  iplug::igraphics::IRECT expandedBounds;
  DrawFunction drawCollapsed;
  DrawFunction drawExpanded;
  bool expanded = false;
};

}  // namespace qf::control
