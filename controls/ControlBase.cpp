#include "controls/ControlBase.h"

#include <locale>
#include <sstream>

namespace qf::control {

ControlBase::ControlBase(const IRECT& bounds, int paramIdx, IActionFunction action,
                         const design::Style& style, const std::string& label)
    : IControl(bounds, paramIdx, std::move(action)), widgetBounds(mRECT), style(style), labelString(label) {}

void ControlBase::updateDrawingRect() { SetRECT(widgetBounds.Union(labelBounds).Union(valueBounds)); }

void ControlBase::layoutLabel(IGraphics* g, const std::string& text, int position, float gap) {
  labelString = text;
  style.showLabel = true;
  // Measured at the current rectangle, which is all zero at the first layout: the box then lies about the
  // origin as the text's alignment puts it, and the moves below rely on that.
  if (g) g->MeasureText(style.labelText, labelString.c_str(), labelBounds);
  const IRECT& w = widgetBounds;
  const IRECT& m = labelBounds;
  float dx = w.MW();
  float dy = w.B + gap + m.B;
  switch (position) {
    case labelLeft:
      dx = w.L - m.R - gap;
      dy = w.MH();
      break;
    case labelAbove:
      dy = w.T - m.B - gap;
      break;
    case labelCentred:
      dy = w.MH();
      break;
    default:
      break;
  }
  labelBounds = labelBounds.GetTranslated(dx, dy);
  updateDrawingRect();
}

void ControlBase::layoutValue(int position, bool belowLabel) {
  const IRECT base = belowLabel ? labelBounds : widgetBounds;
  const float h = style.valueText.mSize;
  switch (position) {
    case valueBelow:
      valueBounds = IRECT(mRECT.L, base.B, mRECT.R, base.B + h);
      break;
    case valueAbove:
      valueBounds = IRECT(mRECT.L, base.T - h, mRECT.R, base.T);
      break;
    default:
      valueBounds = base;
      break;
  }
  updateDrawingRect();
}

void ControlBase::drawLabel(IGraphics& g) {
  if (labelBounds.H() == 0.f || !style.showLabel) return;
  g.DrawText(style.labelText, labelString.c_str(), labelBounds, &mBlend);
}

void ControlBase::drawValue(IGraphics& g) {
  if (valueBounds.H() == 0.f || !style.showValue) return;
  // The graphics layer binds no parameter to a control, so the text is always the one the owner set.
  const iplug::igraphics::IBlend blend = mBlend;
  g.DrawText(style.valueText, valueString.c_str(), valueBounds, &blend);
}

void ControlBase::setValueString(const std::string& s) { valueString = s; }

void ControlBase::setStyle(const design::Style& s) {
  style = s;
  onStyleChanged();
  SetDirty(false);
}

void ControlBase::setColors(const design::ColorSet& c) {
  style.colors = c;
  onStyleChanged();
  SetDirty(false);
}

void ControlBase::OnMouseUp(float x, float y, const IMouseMod&) {
  mouseDown = false;
  if (!mRECT.Contains(x, y)) mMouseIsOver = false;
  SetDirty(false);
}

void ControlBase::setDefaultAction(const std::function<void()>& f) { defaultAction = f; }

std::string toFixedString(const double& value, int precision) {
  std::ostringstream out;
  // A host may change the global locale; the numbers on screen always use a point and no grouping.
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.precision(precision);
  out << value;
  return out.str();
}

}  // namespace qf::control
