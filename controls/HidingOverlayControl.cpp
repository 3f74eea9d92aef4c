/*
 * Switches between two faces on each press, keeping the hit rectangle and the visibility of the
 * listed controls in step with the expanded flag. The drawing rectangle stays the union of both
 * faces, so the area of the face just left is redrawn too.
 */
#include "controls/HidingOverlayControl.h"

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using namespace iplug::igraphics;

HidingOverlayControl::HidingOverlayControl(IRECT collapsedBounds_, IRECT expandedBounds_,
                                           DrawFunction drawCollapsed_, DrawFunction drawExpanded_,
                                           IActionFunction action)
    : IControl(collapsedBounds_.Union(expandedBounds_), kNoParameter, std::move(action)),
      collapsedBounds(collapsedBounds_),
      expandedBounds(expandedBounds_),
      drawCollapsed(std::move(drawCollapsed_)),
      drawExpanded(std::move(drawExpanded_)) {
  // Narrows the hit area to the collapsed face, so the rest of the union does not take clicks.
  mTargetRECT = collapsedBounds;
}

void HidingOverlayControl::OnMouseDown(float, float, const IMouseMod&) {
  // Flipped first, because the lists and the rectangle below are chosen by the new state.
  expanded = !expanded;
  const auto& shown = expanded ? expandedControls : collapsedControls;
  const auto& hidden = expanded ? collapsedControls : expandedControls;
  for (IControl* c : shown) c->Hide(false);
  // Hiding comes last, so a control in both lists ends up hidden.
  for (IControl* c : hidden) c->Hide(true);
  mTargetRECT = expanded ? expandedBounds : collapsedBounds;
  mMouseIsOver = false;
  SetDirty(false);
}

void HidingOverlayControl::OnMouseOver(float, float, const IMouseMod&) {}

void HidingOverlayControl::OnMouseOut() {}

void HidingOverlayControl::Draw(IGraphics& g) {
  if (expanded) {
    if (drawExpanded) {
      drawExpanded(g, expandedBounds);
    } else {
      g.FillRect(COLOR_RED, expandedBounds);
    }
  } else if (drawCollapsed) {
    drawCollapsed(g, collapsedBounds);
  } else {
    g.FillRect(COLOR_GREEN, collapsedBounds);
  }
}

}  // namespace qf::control
