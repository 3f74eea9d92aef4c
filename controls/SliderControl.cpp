/*
 * Keeps the handle's rectangle in step with the value: presses and drags turn a pointer position
 * into a value from 0 to 1 and hand it to SetValue, which moves handleBounds, the rectangle that
 * Draw paints and the hit test reads. The handle's length has no field of its own; SetValue takes
 * it from handleBounds, so setHandleSize changes it there. A press must come before a drag, since
 * it sets the grab limits that the drag measures from.
 */
#include "controls/SliderControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using namespace iplug::igraphics;
using design::ColorRole;

namespace {

// Unlike std::clamp, defined when lo > hi (a handle longer than the track): it gives lo.
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

template <EDirection Direction>
SliderControl<Direction>::SliderControl(const IRECT& bounds, IActionFunction action,
                                        const design::Style& style)
    : ControlBase(bounds, kNoParameter, std::move(action), style, "") {
  const IRECT& r = mRECT;
  if constexpr (kHorizontal) {
    handleBounds = IRECT(r.L, r.T, r.L + 0.2f * r.W(), r.B);
  } else {
    handleBounds = IRECT(r.L, r.B - 0.2f * r.H(), r.R, r.B);
  }
  onStyleChanged();
}

template <EDirection Direction>
void SliderControl<Direction>::onStyleChanged() {
  cornerRadius = (kHorizontal ? mRECT.H() : mRECT.W()) * 0.5f;
}

template <EDirection Direction>
void SliderControl<Direction>::SetValue(double value, int valIdx) {
  ControlBase::SetValue(value, valIdx);
  const IRECT& r = mRECT;
  if constexpr (kHorizontal) {
    // On a track from 0 to 200, a handle 40 long leaves 160 to travel, so value 0.5 puts it at 80
    // to 120.
    const double hw = handleBounds.W();
    const auto left = static_cast<float>(r.L + (r.W() - hw) * value);
    const auto right = static_cast<float>(left + hw);
    handleBounds = IRECT(left, r.T, right, r.B);
  } else {
    const double hh = handleBounds.H();
    const auto bottom = static_cast<float>(r.B - (r.H() - hh) * value);
    const auto top = static_cast<float>(bottom - hh);
    handleBounds = IRECT(r.L, top, r.R, bottom);
  }
}

template <EDirection Direction>
void SliderControl<Direction>::OnMouseDown(float x, float y, const IMouseMod&) {
  mouseDown = true;
  const IRECT& r = mRECT;
  const float p = kHorizontal ? x : y;
  // The track's ends along the axis, top to bottom for the vertical slider.
  const float start = kHorizontal ? r.L : r.T;
  const float end = kHorizontal ? r.R : r.B;
  if (!handleBounds.Contains(x, y)) {
    // The handle's centre stays half a handle away from either end: with a handle of 40 on a track
    // from 0 to 200, a click at 150 gives (150 - 20) / 160 = 0.8125, and the handle lands on 130
    // to 170.
    const double half = (kHorizontal ? handleBounds.W() : handleBounds.H()) / 2.0;
    const double lo = start + half;
    const double hi = end - half;
    const double c = clampTo(p, lo, hi);
    const double t = std::clamp((c - lo) / (hi - lo), 0.0, 1.0);
    SetValue(kHorizontal ? t : 1.0 - t);
    SetDirty(true);
  }
  // Measured after any jump above, from the handle's new place: gripping 130 to 170 at 150 on that
  // track gives the limits 20 and 180.
  grabLeft = p + start - (kHorizontal ? handleBounds.L : handleBounds.T);
  grabRight = p + end - (kHorizontal ? handleBounds.R : handleBounds.B);
}

template <EDirection Direction>
void SliderControl<Direction>::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod&) {
  const IRECT& r = mRECT;
  const float p = kHorizontal ? x : y;
  const float d = kHorizontal ? dX : dY;
  const float handleStart = kHorizontal ? handleBounds.L : handleBounds.T;
  const float handleEnd = kHorizontal ? handleBounds.R : handleBounds.B;
  const float start = kHorizontal ? r.L : r.T;
  const float end = kHorizontal ? r.R : r.B;
  // A pointer that has overshot an end moves nothing on its way back until it passes the matching
  // limit, so the handle does not slip from the grip point. A handle that exactly fills the track
  // has no room either way, which also keeps a travel of zero out of the division below.
  const bool act = d > 0.f ? end - handleEnd > 0.f && p > grabLeft : handleStart > start && p < grabRight;
  if (!act) return;
  const double travel = (end - start) - (handleEnd - handleStart);
  const double t = std::clamp((p - grabLeft) / travel, 0.0, 1.0);
  SetValue(kHorizontal ? t : 1.0 - t);
  SetDirty(true);
}

template <EDirection Direction>
void SliderControl<Direction>::setHandleSize(float fraction) {
  const IRECT& r = mRECT;
  const float length = kHorizontal ? r.W() : r.H();
  const float thickness = kHorizontal ? r.H() : r.W();
  float size = fraction * length;
  // Written so that a fraction that is not a number also gets the shortest handle.
  if (!(size >= 2.f * thickness)) {
    size = 2.f * thickness;
  } else if (size > length) {
    size = length;
  }
  if constexpr (kHorizontal) {
    handleBounds.R = handleBounds.L + size;
  } else {
    handleBounds.T = handleBounds.B - size;
  }
  SetDirty(false);
}

template <EDirection Direction>
void SliderControl<Direction>::Draw(IGraphics& g) {
  g.DrawRoundRect(style.getColor(ColorRole::trackLine), mRECT, cornerRadius, nullptr, 1.f);
  g.PathClear();
  g.PathRoundRect(handleBounds, cornerRadius);
  // The fill keeps the path for the outline that follows; a disabled slider gets the outline
  // alone.
  if (!IsDisabled()) {
    IColor fill = style.getColor(ColorRole::handleFill);
    if (mouseDown || mMouseIsOver) fill.A = 204;
    g.PathFill(fill, IFillOptions(true));
  }
  g.PathStroke(style.getColor(ColorRole::trackLine), style.frameThickness);
}

// The member bodies live in this file, so a direction used elsewhere has to be instantiated here
// to link.
template class SliderControl<EDirection::Horizontal>;
template class SliderControl<EDirection::Vertical>;

}  // namespace qf::control
