#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// Radial gradients as the controls draw them, white at the centre and blue from the radius on: one in a
// circle, the same one in a larger pill (its ends beyond the radius show blue), one whose weight changes
// between frames, and one too large to keep.
struct Glow {
  float cx, cy, radius;
  bool pill;
  float laterWeight;
};
const Glow kGlows[] = {{30, 30, 20, false, 1.f},
                       {30, 30, 20, true, 1.f},
                       {90, 30, 20, false, 0.5f},
                       {400, 260, 140, false, 1.f}};
const IColor kRim(255, 0x13, 0x74, 0xAD);

void PathOf(IGraphics& g, const Glow& k) {
  if (k.pill) {
    g.PathRoundRect({k.cx - k.radius - 8, k.cy - 8, k.cx + k.radius + 8, k.cy + 8}, 8);
  } else {
    g.PathCircle(k.cx, k.cy, k.radius);
  }
}

float WeightOf(const Glow& k, bool later) { return later ? k.laterWeight : 1.f; }

// The same drawing with bare cairo on an image of its own.
cairo_surface_t* Reference(float scale, bool later) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(300 * scale), int(160 * scale));
  cairo_t* cr = cairo_create(image);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const Glow& k : kGlows) {
    if (k.pill) {
      const double l = k.cx - k.radius - 8, r = k.cx + k.radius + 8, t = k.cy - 8, b = k.cy + 8;
      cairo_new_sub_path(cr);
      cairo_arc(cr, r - 8, t + 8, 8, -M_PI / 2, 0);
      cairo_arc(cr, r - 8, b - 8, 8, 0, M_PI / 2);
      cairo_arc(cr, l + 8, b - 8, 8, M_PI / 2, M_PI);
      cairo_arc(cr, l + 8, t + 8, 8, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
    } else {
      cairo_new_sub_path(cr);
      cairo_arc(cr, k.cx, k.cy, k.radius, 0, 2 * M_PI);
      cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(k.cx, k.cy, 0, k.cx, k.cy, k.radius);
    const double w = WeightOf(k, later);
    cairo_pattern_add_color_stop_rgba(p, 0.2, 1, 1, 1, w);
    cairo_pattern_add_color_stop_rgba(p, 1.0, kRim.R / 255.0, kRim.G / 255.0, kRim.B / 255.0, w);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
  return image;
}

TEST(GradientFill, RepeatedRadialFillsMatchCairosOwnFill) {
  for (float scale : {1.f, 1.5f}) {
    TestContext t(300, 160, scale);
    bool later = false;
    t.g().AttachPanelBackground(COLOR_WHITE);
    for (const Glow& k : kGlows) {
      const IPattern glow =
          IPattern::CreateRadialGradient(k.cx, k.cy, k.radius, {{COLOR_WHITE, 0.2f}, {kRim, 1.f}});
      t.g().AttachControl(
          new TestControl({k.cx - k.radius - 8, k.cy - k.radius, k.cx + k.radius + 8, k.cy + k.radius},
                          [k, glow, &later](TestControl&, IGraphics& g) {
                            const IBlend blend(WeightOf(k, later));
                            PathOf(g, k);
                            g.PathFill(glow, IFillOptions(), &blend);
                          }));
    }
    // Frames at full weight, then with the later weights, then at full weight again from what was kept.
    for (bool laterFrame : {false, false, true, false}) {
      later = laterFrame;
      t.g().SetAllControlsDirty();
      t.g().ProcessFrame();
      cairo_surface_t* reference = Reference(scale, later);
      int worst = 0;
      const unsigned char* data = cairo_image_surface_get_data(reference);
      const int stride = cairo_image_surface_get_stride(reference);
      for (int y = 0; y < t.g().WindowHeight(); ++y) {
        for (int x = 0; x < t.g().WindowWidth(); ++x) {
          uint32_t px;
          std::memcpy(&px, data + y * stride + 4 * x, sizeof px);
          const IColor got = t.g().GetPixel(x, y);
          worst = std::max({worst, std::abs(got.R - int((px >> 16) & 255)),
                            std::abs(got.G - int((px >> 8) & 255)), std::abs(got.B - int(px & 255))});
        }
      }
      cairo_surface_destroy(reference);
      EXPECT_LE(worst, 1) << "scale " << scale << (later ? ", later weights" : ", full weight");
    }
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
