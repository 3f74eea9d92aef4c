#pragma once
// Shared by the widget tests: an offscreen context with a white panel and the widget fonts loaded, mouse
// gestures as the window system sends them, and pixels read at design coordinates.

#include <gtest/gtest.h>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace qf::control::test {

using namespace iplug::igraphics;
using iplug::igraphics::test::ColorNear;

struct WidgetContext : iplug::igraphics::test::TestContext {
  explicit WidgetContext(int w = 200, int h = 120, float scale = 1.f) : TestContext(w, h, scale) {
    EXPECT_TRUE(g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
    EXPECT_TRUE(g().LoadFont("Abel-Regular", "Abel-Regular.ttf"));
    EXPECT_TRUE(g().LoadFont("forkawesome", "forkawesome-webfont.ttf"));
    g().AttachPanelBackground(COLOR_WHITE);
    g().EnableMouseOver(true);
  }

  template <typename C>
  C* Attach(C* control, const char* group = "") {
    return static_cast<C*>(g().AttachControl(control, kNoTag, group));
  }

  void Click(float x, float y, const IMouseMod& mod = IMouseMod(true)) {
    g().OnMouseDown(x, y, mod);
    g().OnMouseUp(x, y, mod);
  }
  // A quick second click: the window system reports it as a double click.
  void DoubleClick(float x, float y) {
    Click(x, y);
    g().OnMouseDblClick(x, y, IMouseMod(true));
    g().OnMouseUp(x, y, IMouseMod(true));
  }
  // A press at (x, y), one drag event per step of (dx, dy), no release.
  void PressAndDrag(float x, float y, float dx, float dy, int steps) {
    g().OnMouseDown(x, y, IMouseMod(true));
    for (int i = 0; i < steps; ++i) {
      x += dx;
      y += dy;
      g().OnMouseDrag(x, y, dx, dy, IMouseMod(true));
    }
  }

  // Runs a frame and returns the pixel under the design point (x, y).
  IColor Frame(float x, float y) {
    g().ProcessFrame();
    return At(x, y);
  }
  IColor At(float x, float y) const {
    const float s = graphics->GetDrawScale();
    return graphics->GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
  }
};

}  // namespace qf::control::test
