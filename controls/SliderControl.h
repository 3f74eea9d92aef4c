#pragma once
// A linear slider: a pill-shaped track and a pill-shaped handle whose length is a share of the track, like
// a scroll bar's thumb. A click beside the handle centres it there, a drag moves it by the pointer's motion
// from where it was grabbed. Horizontal: value 0 at the left; vertical: value 0 at the bottom. Draws no
// label or value text. The graphics context owns it once attached. Every operation runs on the main thread.

#include "controls/ControlBase.h"
#include "platform/igraphics/EDirection.h"

namespace qf::control {

template <iplug::igraphics::EDirection Direction>
class SliderControl : public ControlBase {
 public:
  // No parameter, no label; the handle starts at value 0, a fifth of the track long.
  SliderControl(const iplug::igraphics::IRECT& bounds, iplug::igraphics::IActionFunction action,
                const design::Style& style);
  ~SliderControl() override = default;

  // Presses the slider; outside the handle it first moves the handle's centre to the pointer (as far as
  // the ends allow) and runs the action. Either way the handle is grabbed where the pointer is.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Moves the grabbed handle with the pointer along the slider's axis; runs the action when it moves.
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  // Stores the value unclamped, as the base does, and places the handle for it.
  void SetValue(double value, int valIdx = 0) override;

  // The handle's length as a share of the track's, no shorter than twice the slider's thickness and no
  // longer than the track; redraws with the handle placed for the unchanged value, without the action.
  void setHandleSize(float fraction);

 protected:
  // Corner radius: half the slider's thickness.
  void onStyleChanged() override;

  iplug::igraphics::IRECT handleBounds;
  float cornerRadius = 0.f;
  // Pointer positions along the axis at which the handle would touch the slider's start and end; set by
  // each press.
  float grabLeft = 0.f;
  float grabRight = 0.f;

 private:
  static constexpr bool kHorizontal = Direction == iplug::igraphics::EDirection::Horizontal;
};

extern template class SliderControl<iplug::igraphics::EDirection::Horizontal>;
extern template class SliderControl<iplug::igraphics::EDirection::Vertical>;

}  // namespace qf::control
