/*
 * Holds a control's values and flags and its default answers to the mouse. Changes of state go
 * through SetDirty, which brings values into 0..1, raises the flag that IGraphics::ProcessFrame
 * looks for, and then runs the action if asked. Hiding, disabling and hovering pass false, so they
 * redraw without reporting a new value.
 */
#include "platform/igraphics/IControl.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds),
      mTargetRECT(bounds),
      mParamIdx(paramIdx),
      mValues(1, 0.0),
      mActionFunc(std::move(actionFunc)) {}

double IControl::GetValue(int valIdx) const {
  return valIdx >= 0 && valIdx < NVals() ? mValues[valIdx] : 0.0;
}

void IControl::SetValue(double value, int valIdx) {
  if (valIdx >= 0 && valIdx < NVals()) mValues[valIdx] = value;
}

void IControl::SetDirty(bool triggerAction, int valIdx) {
  // A not-a-number value would pass std::clamp unchanged and travel on into whatever the action stores.
  auto clampValue = [this](int i) {
    // For an index out of range GetValue gives 0 and SetValue stores nothing, so no value changes,
    // yet the control is still marked and the action still runs.
    const double v = GetValue(i);
    SetValue(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0), i);
  };
  if (valIdx == kNoValIdx) {
    for (int i = 0; i < NVals(); ++i) clampValue(i);
  } else {
    clampValue(valIdx);
  }
  mDirty = true;
  if (triggerAction && mActionFunc) mActionFunc(this);
}

// Moves the drawing rectangle alone; mTargetRECT, which hit-testing reads, stays where it was.
void IControl::SetRECT(const IRECT& bounds) {
  mRECT = bounds;
  mMouseIsOver = false;
  OnResize();
}

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}
void IControl::OnPopupMenuSelection(IPopupMenu*, int) {}

void IControl::OnMouseDblClick(float, float, const IMouseMod&) {
  // No parameter is ever bound here, so the default value is the current one.
  SetDirty(true);
}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
  // The context calls this on each move over the control; the test limits the redraw to the entry.
  if (!mMouseIsOver) {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut() {
  if (mMouseIsOver) {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::Hide(bool hide) {
  mHide = hide;
  SetDirty(false);
}

void IControl::SetDisabled(bool disable) {
  mDisabled = disable;
  mBlend.mWeight = disable ? kDisabledBlendWeight : 1.f;
  SetDirty(false);
}

}  // namespace iplug::igraphics
