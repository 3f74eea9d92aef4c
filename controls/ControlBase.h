#pragma once
// The base of the house controls: a platform control plus its own copy of a Style, the rectangles of the
// widget, its label and its value text, a pressed flag and a default action. Subclasses derive their
// drawing data (glows, radii, patterns) from the style in onStyleChanged, which runs whenever it changes.
// The graphics context owns the control once attached. Everything here runs on the main thread.

#include <functional>
#include <string>

#include "design/Design.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using iplug::igraphics::IActionFunction;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;

class ControlBase : public iplug::igraphics::IControl {
 public:
  // Label positions for layoutLabel; any other value places the label below.
  static constexpr int labelLeft = 0;
  static constexpr int labelAbove = 1;
  static constexpr int labelBelow = 3;
  static constexpr int labelCentred = 4;
  // Value positions for layoutValue; any other value puts the value over its base rectangle.
  static constexpr int valueAbove = 0;
  static constexpr int valueBelow = 1;
  static constexpr int valueOver = 2;

  // Drawing and hit rectangle = bounds; no label or value rectangle yet. Subclasses that derive data
  // from the style run their own onStyleChanged at the end of their constructor.
  ControlBase(const IRECT& bounds, int paramIdx, IActionFunction action, const design::Style& style,
              const std::string& label);
  ~ControlBase() override = default;

  // Rebuilds what a subclass derives from `style`; nothing here.
  virtual void onStyleChanged() {}
  // Draws the label, when it has been laid out and the style shows it.
  virtual void drawLabel(IGraphics& g);
  // Draws the value text, when it has been laid out and the style shows it.
  virtual void drawValue(IGraphics& g);
  // Replaces the value text without asking for a redraw: it is called from the control's own action,
  // which runs after the control was marked dirty.
  virtual void setValueString(const std::string& s);
  // Replaces the whole style, rebuilds the derived data and redraws.
  virtual void setStyle(const design::Style& s);
  // Replaces only the colours (a theme change), rebuilds the derived data and redraws.
  virtual void setColors(const design::ColorSet& c);

  // Releases the press; the hover flag goes out when the pointer is released outside the drawing rectangle.
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;

  // Sets the label text, shows it, and places its measured box against the widget at `gap` (labelLeft,
  // labelAbove, labelCentred, or below for any other position); the drawing rectangle becomes the union of
  // the three rectangles. Needs the graphics context to measure the text.
  void layoutLabel(IGraphics* g, const std::string& text, int position, float gap);
  // Places the value text one value-text size tall below (valueBelow) or above (valueAbove) the label or
  // the widget, as wide as the current drawing rectangle, or over it for any other position.
  void layoutValue(int position, bool belowLabel);
  // The callback a subclass runs for its reset gesture.
  void setDefaultAction(const std::function<void()>& f);
  design::Style getStyle() const { return style; }

 protected:
  // The hit rectangle stays the constructor's bounds; the drawing rectangle grows to take in the texts.
  void updateDrawingRect();

  IRECT widgetBounds;
  IRECT labelBounds;
  IRECT valueBounds;
  design::Style style;
  std::string labelString;
  std::string valueString;
  bool mouseDown = false;
  std::function<void()> defaultAction;
};

// value in fixed notation with `precision` decimals, a point as decimal separator and no grouping,
// rounded from the stored double (1.005 with 2 decimals is "1.00"); a negative value that rounds to zero
// keeps its sign ("-0").
std::string toFixedString(const double& value, int precision);

}  // namespace qf::control
