// One full frame of the editor's scene without its trace: a white background, a linear-gradient bar,
// twelve circles filled with radial gradients and stroked, twenty text strings. Drawn through the graphics
// layer's frame pass, beside the same drawing done with bare cairo calls on an image of the same size.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <functional>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/igraphics/FontFaces.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsLinux.h"

namespace {

using namespace iplug::igraphics;

// Both sizes are in design units; at an argument of 150 the image is 1248 x 696 pixels.
constexpr int kW = 832;
constexpr int kH = 464;
// Alpha comes first in these colours. The baseline divides R, G and B by 255.0 because cairo takes
// channels from 0 to 1.
const IColor kBarStart(255, 0xB3, 0xE4, 0xF6);
const IColor kGlow(255, 0x13, 0x74, 0xAD);
const IColor kRing(255, 0x26, 0x32, 0x38);

struct Circle {
  float cx, cy;
};

// Centres run from x = 80 to 696 in steps of 56, so circles of radius 26 leave a gap of 4 units
// between neighbours.
Circle CircleAt(int i) { return {80.f + 56.f * static_cast<float>(i), 400.f}; }

struct Label {
  float l, t;
  std::string text;
};

// Fills rows of five: i = 7 is column 2, row 1, which puts its corner at (340, 130).
Label LabelAt(int i) {
  return {static_cast<float>(20 + (i % 5) * 160), static_cast<float>(70 + (i / 5) * 60),
          "label " + std::to_string(i) + " 12.5 dB"};
}

void TraceSceneWithoutTrace(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 100.f;
  // Declared before the graphics context built on it, so it is destroyed after it.
  IGEditorDelegate delegate;
  IGraphicsLinux g(delegate, kW, kH, 60, scale);
  g.SetResourceFolder(bench::ResourcesFolder());
  if (!g.LoadFont("Abel-Regular", "Abel-Regular.ttf")) {
    state.SkipWithError("fonts missing");
    return;
  }
  g.AttachPanelBackground(COLOR_WHITE);
  // The gradient runs along y = 24 and reaches white at x = 732, the same geometry as the
  // baseline's bar.
  g.AttachControl(new bench::SceneControl({0, 0, kW, 48}, [](IGraphics& g, const IRECT& r) {
    g.PathRect(r);
    g.PathFill(IPattern::CreateLinearGradient(r.L, r.MH(), r.R - 100, r.MH(),
                                              {{kBarStart, 0.f}, {COLOR_WHITE, 1.f}}));
  }));
  for (int i = 0; i < 12; ++i) {
    const Circle c = CircleAt(i);
    // The first 0.2 of the radius, 5.2 units, stays solid before fading to white at the rim. The
    // pattern is built once here and captured by value, because the lambda runs long after this
    // loop iteration ends.
    const IPattern glow = IPattern::CreateRadialGradient(c.cx, c.cy, 26, {{kGlow, 0.2f}, {COLOR_WHITE, 1.f}});
    // A half-width of 28 leaves room for the outer half of the stroke, which reaches 26.5 units
    // from the centre.
    g.AttachControl(new bench::SceneControl({c.cx - 28, c.cy - 28, c.cx + 28, c.cy + 28},
                                            [c, glow](IGraphics& g, const IRECT&) {
                                              g.PathCircle(c.cx, c.cy, 26);
                                              // The option keeps the path after the fill, so the
                                              // stroke below reuses it.
                                              g.PathFill(glow, IFillOptions(true));
                                              g.PathStroke(kRing, 1.f);
                                            }));
  }
  const IText text(15.f, COLOR_BLACK, "Abel-Regular");
  for (int i = 0; i < 20; ++i) {
    const Label label = LabelAt(i);
    g.AttachControl(new bench::SceneControl(
        {label.l, label.t, label.l + 140, label.t + 20},
        [label, text](IGraphics& g, const IRECT& r) { g.DrawText(text, label.text.c_str(), r); }));
  }
  for (auto _ : state) {
    // Without this, controls already drawn would be clean and later iterations would have no full
    // scene to redraw.
    g.SetAllControlsDirty();
    benchmark::DoNotOptimize(g.ProcessFrame());
  }
}
BENCHMARK(TraceSceneWithoutTrace)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void TraceSceneWithoutTraceCairoBaseline(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  cairo_font_face_t* face = LoadFontFile(bench::ResourcesFolder() + "/Abel-Regular.ttf");
  if (!face) {
    state.SkipWithError("fonts missing");
    return;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kW * scale),
                                                        static_cast<int>(kH * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting off for both outlines and metrics, glyph shapes and advances scale evenly at 100
  // and 150 percent.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  std::string labels[20];
  for (int i = 0; i < 20; ++i) labels[i] = LabelAt(i).text;

  for (auto _ : state) {
    // Paired with the restore at the end of the frame; otherwise the scale would compound, 1.5
    // becoming 2.25 on the second frame.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    cairo_pattern_t* bar = cairo_pattern_create_linear(0, 24, kW - 100, 24);
    cairo_pattern_add_color_stop_rgb(bar, 0, kBarStart.R / 255.0, kBarStart.G / 255.0, kBarStart.B / 255.0);
    cairo_pattern_add_color_stop_rgb(bar, 1, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, kW, 48);
    cairo_set_source(cr, bar);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so dropping this one here is
    // fine.
    cairo_pattern_destroy(bar);

    for (int i = 0; i < 12; ++i) {
      const Circle c = CircleAt(i);
      cairo_pattern_t* glow = cairo_pattern_create_radial(c.cx, c.cy, 0, c.cx, c.cy, 26);
      cairo_pattern_add_color_stop_rgb(glow, 0.2, kGlow.R / 255.0, kGlow.G / 255.0, kGlow.B / 255.0);
      cairo_pattern_add_color_stop_rgb(glow, 1, 1, 1, 1);
      // Leaves no current point, so the arc starts without a line leading into it.
      cairo_new_sub_path(cr);
      cairo_arc(cr, c.cx, c.cy, 26, 0, 6.283185307179586);
      cairo_close_path(cr);
      cairo_set_source(cr, glow);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(glow);
      cairo_set_source_rgb(cr, kRing.R / 255.0, kRing.G / 255.0, kRing.B / 255.0);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }

    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < 20; ++i) {
      const Label label = LabelAt(i);
      // cairo places text by its baseline, so y is 15 units below the top of the 20-unit label
      // box.
      cairo_move_to(cr, label.l, label.t + 15);
      cairo_show_text(cr, labels[i].c_str());
    }
    cairo_restore(cr);
    // Completes any pending drawing to the image inside the timed iteration.
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(TraceSceneWithoutTraceCairoBaseline)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
