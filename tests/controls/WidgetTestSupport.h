#pragma once
// Shared by the widget tests: a control context at any scale (from 2 on, unit-wide lines cover whole
// pixels) with mouse-over on, the gestures the window system sends, pixels read at design coordinates,
// and styles.

#include <gtest/gtest.h>

#include "design/Design.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {

using namespace iplug::igraphics;

struct WidgetContext : ControlContext {
  explicit WidgetContext(int w = 200, int h = 120, float scale = 1.f) : ControlContext(w, h, scale) {
    g().EnableMouseOver(true);
  }

  // A quick second click: the window system reports it as a double click.
  void doubleClick(float x, float y) {
    click(x, y);
    g().OnMouseDblClick(x, y, {});
    g().OnMouseUp(x, y, {});
  }
  // A press at (x, y), then one drag event per step of (dx, dy); no release.
  void pressAndDrag(float x, float y, float dx, float dy, int steps) {
    g().OnMouseDown(x, y, {});
    for (int i = 0; i < steps; ++i) {
      x += dx;
      y += dy;
      g().OnMouseDrag(x, y, dx, dy, {});
    }
  }

  // Runs a frame and returns the pixel under the design point (x, y).
  IColor frame(float x, float y) {
    g().ProcessFrame();
    return at(x, y);
  }
  IColor at(float x, float y) const {
    const float s = graphics->GetDrawScale();
    return pixel(static_cast<int>(x * s), static_cast<int>(y * s));
  }
  // The ink (summed darkness) in the design rectangle r.
  double inkIn(const IRECT& r) const { return ink(r.GetScaled(graphics->GetDrawScale())); }
  // Whether the design rectangle r holds the same pixels here as in `other`, a context of the same scale.
  bool sameAs(const WidgetContext& other, const IRECT& r) const {
    const IRECT p = r.GetScaled(graphics->GetDrawScale());
    for (int y = static_cast<int>(p.T); y < static_cast<int>(p.B); ++y)
      for (int x = static_cast<int>(p.L); x < static_cast<int>(p.R); ++x)
        if (!(pixel(x, y) == other.pixel(x, y))) return false;
    return true;
  }
};

// Style fields in order: colours, label text, value text, frame thickness, label gap, show label, show value.
inline design::Style makeStyle(const design::ColorSet& colors, float labelGap = 0.f, bool showValue = true) {
  return design::Style{colors, design::text::label, design::text::value, 1.f, labelGap, true, showValue};
}

inline IColor role(const design::ColorSet& set, design::ColorRole r) {
  return set[static_cast<std::size_t>(r)];
}

// c painted with alpha a over white.
inline IColor overWhite(const IColor& c, int a) {
  auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
  return {255, mix(c.R), mix(c.G), mix(c.B)};
}

}  // namespace qf::control::test
