#pragma once
// Shared by the control tests: an offscreen context with the house fonts on a white panel, and pixel
// measures (how much ink lies in a rectangle, where the lines crossing a row or a column lie).

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics {
inline void PrintTo(const IRECT& r, std::ostream* os) {
  *os << "{" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << "}";
}
inline void PrintTo(const IColor& c, std::ostream* os) {
  *os << "(" << c.A << ", " << c.R << ", " << c.G << ", " << c.B << ")";
}
}  // namespace iplug::igraphics

namespace qf::control::test {

using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::test::ColorNear;

// A context at scale 1 unless asked otherwise (so design units are pixels): a white panel and the fonts the
// styles name.
struct ControlContext : iplug::igraphics::test::TestContext {
  explicit ControlContext(int w = 200, int h = 120, float scale = 1.f) : TestContext(w, h, scale) {
    EXPECT_TRUE(g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
    EXPECT_TRUE(g().LoadFont("Abel-Regular", "Abel-Regular.ttf"));
    EXPECT_TRUE(g().LoadFont("forkawesome", "forkawesome-webfont.ttf"));
    g().AttachPanelBackground(iplug::igraphics::COLOR_WHITE);
  }

  template <class Control>
  Control* attach(Control* control, int tag = iplug::igraphics::kNoTag) {
    return static_cast<Control*>(g().AttachControl(control, tag));
  }

  void click(float x, float y, const iplug::igraphics::IMouseMod& mod = {}) {
    g().OnMouseDown(x, y, mod);
    g().OnMouseUp(x, y, mod);
  }
  void hover(float x, float y) {
    g().EnableMouseOver(true);
    g().OnMouseOver(x, y, {});
  }

  IColor pixel(int x, int y) const { return graphics->GetPixel(x, y); }

  // How far a pixel is from the white panel, 0 (white) to 1 (black).
  double darkness(int x, int y) const {
    const IColor c = pixel(x, y);
    return (765.0 - c.R - c.G - c.B) / 765.0;
  }

  // The summed darkness of the pixels inside r.
  double ink(const IRECT& r) const {
    double sum = 0.0;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x) sum += darkness(x, y);
    return sum;
  }

  // The centres (darkness-weighted, in design units) of the runs of non-white pixels met walking
  // along a line of pixels from `from` to `to` (exclusive): down column x, or across row y.
  std::vector<double> lineCentresDown(int x, int from, int to) const {
    return centres(from, to, [&](int i) { return darkness(x, i); });
  }
  std::vector<double> lineCentresAcross(int y, int from, int to) const {
    return centres(from, to, [&](int i) { return darkness(i, y); });
  }

 private:
  template <class Darkness>
  static std::vector<double> centres(int from, int to, Darkness darknessAt) {
    std::vector<double> found;
    double weight = 0.0, moment = 0.0;
    for (int i = from; i <= to; ++i) {
      const double d = i < to ? darknessAt(i) : 0.0;
      if (d > 0.0) {
        weight += d;
        moment += d * (i + 0.5);
      } else if (weight > 0.0) {
        found.push_back(moment / weight);
        weight = moment = 0.0;
      }
    }
    return found;
  }
};

}  // namespace qf::control::test
