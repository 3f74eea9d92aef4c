#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/igraphics/LinePath.h"
#include "platform/igraphics/ThinStroke.h"

namespace iplug::igraphics {
namespace {

constexpr ThinStrokeStyle kTraceStyle{1.0, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10.0};

using PathBuilder = std::function<void(cairo_t*)>;

// The oscilloscope's column ranges for one channel of a test signal: 1664 columns of 53 samples.
enum class Signal { Smooth, Noisy, FullScaleNoise };

std::vector<std::pair<double, double>> ColumnRanges(Signal signal, int channel) {
  constexpr int kColumns = 1664;
  constexpr int kSamplesPerColumn = 53;
  uint32_t seed = 12345u + 977u * static_cast<uint32_t>(channel);
  auto uniform = [&seed] {  // -1 to 1
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  std::vector<std::pair<double, double>> ranges;
  for (int c = 0; c < kColumns; ++c) {
    double lo = 1e300;
    double hi = -1e300;
    for (int j = 0; j < kSamplesPerColumn; ++j) {
      const double t = (c * kSamplesPerColumn + j) / 44100.0;
      double x =
          0.55 * std::sin(2 * M_PI * (1.7 + channel) * t) + 0.3 * std::sin(2 * M_PI * 5.3 * t + channel);
      if (signal == Signal::Noisy) x += 0.04 * uniform();
      if (signal == Signal::FullScaleNoise) x = uniform();
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    ranges.emplace_back(lo, hi);
  }
  return ranges;
}

// One channel's outline as the oscilloscope lays it out over the display area {0, 48, 832, 304}.
LinePath TraceLines(Signal signal, int channel) {
  const std::vector<std::pair<double, double>> ranges = ColumnRanges(signal, channel);
  auto y = [](double v) { return static_cast<float>(-128.0 * v + 176.0); };
  LinePath lines;
  for (size_t i = 1; i < ranges.size(); ++i) {
    const auto& a = ranges[i - 1];
    const auto& b = ranges[i];
    const float xb = static_cast<float>(0.5 * i + 0.5);
    const float xa = static_cast<float>(0.5 * i);
    lines.MoveTo(xb, y(b.first));
    lines.LineTo(xa, y(a.first));
    lines.LineTo(xa, y(a.second));
    lines.LineTo(xb, y(b.second));
  }
  return lines;
}

// The same lines as cairo's path.
PathBuilder Build(LinePath lines) {
  return [lines = std::move(lines)](cairo_t* cr) {
    for (int k = 0; k < lines.NumSubpaths(); ++k) {
      for (int i = lines.SubpathBegin(k); i < lines.SubpathEnd(k); ++i) {
        const LinePath::Point& p = lines.GetPoint(i);
        if (i == lines.SubpathBegin(k)) {
          cairo_move_to(cr, p.x, p.y);
        } else {
          cairo_line_to(cr, p.x, p.y);
        }
      }
    }
  };
}

PathBuilder Trace(Signal signal, int channel) { return Build(TraceLines(signal, channel)); }

PathBuilder Polyline(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](cairo_t* cr) {
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].first, points[i].second);
  };
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A white canvas of 832 x 464 design units (or others) at the given scale.
struct Canvas {
  explicit Canvas(double scale, cairo_format_t format = CAIRO_FORMAT_ARGB32, int width = 832,
                  int height = 464)
      : surface(cairo_image_surface_create(format, static_cast<int>(std::ceil(width * scale)),
                                           static_cast<int>(std::ceil(height * scale)))),
        cr(cairo_create(surface.get())) {
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale, scale);
  }
  Surface surface;
  Context cr;
};

struct Colour {
  double r, g, b, a;
};
constexpr Colour kTraceColour{0.1, 0.45, 0.85, 1.0};

void CairoStroke(cairo_t* cr, const Colour& c, const ThinStrokeStyle& style) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_set_line_width(cr, style.width);
  cairo_set_line_cap(cr, style.cap);
  cairo_set_line_join(cr, style.join);
  cairo_set_miter_limit(cr, style.miterLimit);
  cairo_stroke(cr);
}

struct Difference {
  double mean;  // per colour channel, over the pixels that either image inked
  int max;      // per channel, over the whole image
};

Difference Compare(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a);
  const int h = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  double sum = 0;
  long inked = 0;
  int max = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t u = reinterpret_cast<const uint32_t*>(pa + y * stride)[x];
      const uint32_t v = reinterpret_cast<const uint32_t*>(pb + y * stride)[x];
      int channels = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((u >> shift) & 255) - static_cast<int>((v >> shift) & 255));
        max = std::max(max, d);
        if (shift < 24) channels += d;
      }
      if (u != 0xffffffffu || v != 0xffffffffu) {
        sum += channels / 3.0;
        ++inked;
      }
    }
  }
  return {inked ? sum / inked : 0.0, max};
}

// The path as cairo holds it, to see that a call leaves it in place.
std::vector<double> PathOf(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path(cr);
  std::vector<double> values;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    values.push_back(path->data[i].header.type);
    for (int k = 1; k < path->data[i].header.length; ++k) {
      values.push_back(path->data[i + k].point.x);
      values.push_back(path->data[i + k].point.y);
    }
  }
  cairo_path_destroy(path);
  return values;
}

bool AllWhite(cairo_surface_t* s, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  if (x1 < 0) x1 = cairo_image_surface_get_width(s);
  if (y1 < 0) y1 = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] | 0xff000000u) != 0xffffffffu)
        return false;
    }
  }
  return true;
}

// Limits on the per-channel difference (0..255) to cairo's own stroke: the mean over the pixels
// either stroke inked, and the largest anywhere. cairo samples each pixel in sub-rows and this
// rasteriser along eight lines across it, so the edges of lines that run nearly level or nearly
// upright differ by up to about a sixteenth of full coverage (lone lines are all edge, hence their
// larger means); the trace's dense overlaps, which a per-pixel maximum would under-cover by far
// more, stay close.
struct Limits {
  double mean;
  int max;
};
constexpr Limits kLineLimits{4.5, 24};
constexpr Limits kTraceLimits{0.75, 32};
constexpr Limits kJoinLimits{2.5, 24};

// Strokes the path built on `fast` through the rasteriser, which must take it and leave the path in
// place, and the one built on `reference` through cairo.
void StrokeBoth(Canvas& fast, Canvas& reference, const Colour& colour, const ThinStrokeStyle& style) {
  const std::vector<double> before = PathOf(fast.cr.get());
  EXPECT_TRUE(StrokeThinPath(fast.cr.get(), colour.r, colour.g, colour.b, colour.a, style));
  EXPECT_EQ(PathOf(fast.cr.get()), before);
  cairo_new_path(fast.cr.get());
  CairoStroke(reference.cr.get(), colour, style);
}

void ExpectWithin(const Difference& d, const Limits& limits) {
  EXPECT_LE(d.mean, limits.mean);
  EXPECT_LE(d.max, limits.max);
}

struct MatchCase {
  std::string name;
  double scale;
  PathBuilder path;
  Limits limits;
  ThinStrokeStyle style = kTraceStyle;
  double alpha = 1.0;
  cairo_format_t format = CAIRO_FORMAT_ARGB32;
};

TEST(ThinStroke, MatchesCairoDefaultStroke) {
  const PathBuilder line = Polyline({{20.3, 30.1}, {790.6, 420.4}});
  const PathBuilder steepLine = Polyline({{400.2, 10.6}, {431.7, 450.3}});
  // Sharp turns whose miters stay within the limit (long spikes), and two that exceed it.
  const PathBuilder zigzag =
      Polyline({{100, 300}, {130, 100}, {140, 300}, {200, 120}, {203, 300}, {260, 200}});
  const PathBuilder closed = [](cairo_t* cr) {
    cairo_move_to(cr, 300.5, 320.25);
    cairo_line_to(cr, 520.5, 330.75);
    cairo_line_to(cr, 410.25, 440.5);
    cairo_close_path(cr);
  };
  // More separate stretches down each pixel column than are kept before they are merged.
  const PathBuilder comb = [](cairo_t* cr) {
    for (int k = 0; k < 24; ++k) {
      cairo_move_to(cr, 40.3, 20.2 + 9.7 * k);
      cairo_line_to(cr, 700.6, 24.9 + 9.7 * k);
    }
  };
  const ThinStrokeStyle squareBevel{1.0, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_BEVEL, 10.0};
  const std::vector<MatchCase> cases = {
      {"line", 1.0, line, kLineLimits},
      {"line@1.5", 1.5, line, kLineLimits},
      {"steep line", 1.0, steepLine, kLineLimits},
      {"steep line@1.5", 1.5, steepLine, kLineLimits},
      {"smooth trace", 1.0, Trace(Signal::Smooth, 0), kTraceLimits},
      {"smooth trace@1.5", 1.5, Trace(Signal::Smooth, 0), kTraceLimits},
      {"noisy trace", 1.0, Trace(Signal::Noisy, 0), kTraceLimits},
      {"noisy trace@1.5", 1.5, Trace(Signal::Noisy, 0), kTraceLimits},
      {"full-scale noise", 1.0, Trace(Signal::FullScaleNoise, 0), kTraceLimits},
      {"translucent trace", 1.0, Trace(Signal::Noisy, 1), kTraceLimits, kTraceStyle, 0.25},
      {"trace on RGB24", 1.5, Trace(Signal::Noisy, 1), kTraceLimits, kTraceStyle, 1.0, CAIRO_FORMAT_RGB24},
      {"sharp miters", 1.0, zigzag, kJoinLimits},
      {"sharp miters@1.5", 1.5, zigzag, kJoinLimits},
      {"bevels, square caps", 1.0, zigzag, kJoinLimits, squareBevel},
      {"closed, 2 px wide",
       1.0,
       closed,
       kJoinLimits,
       {2.0, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10.0}},
      {"comb of lines", 1.0, comb, kLineLimits},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas fast(c.scale, c.format);
    Canvas reference(c.scale, c.format);
    Colour colour = kTraceColour;
    colour.a = c.alpha;
    c.path(fast.cr.get());
    c.path(reference.cr.get());
    StrokeBoth(fast, reference, colour, c.style);
    ExpectWithin(Compare(fast.surface.get(), reference.surface.get()), c.limits);
  }
}

TEST(ThinStroke, MatchesCairoOnTallAndLongTargets) {
  // Taller than the rows the rasteriser works at once, and a line so shallow that its ends'
  // perpendiculars climb thousands of rows over its length.
  struct Shape {
    const char* name;
    int width;
    int height;
    PathBuilder path;
  };
  const Shape shapes[] = {
      {"tall zigzag", 64, 2600, Polyline({{10.5, 5}, {50.25, 1300.5}, {12, 1310}, {40.5, 2590.75}})},
      {"long shallow line", 3000, 40, Polyline({{5.25, 20.1}, {2995.5, 20.13}})},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Canvas fast(1.0, CAIRO_FORMAT_ARGB32, shape.width, shape.height);
    Canvas reference(1.0, CAIRO_FORMAT_ARGB32, shape.width, shape.height);
    shape.path(fast.cr.get());
    shape.path(reference.cr.get());
    StrokeBoth(fast, reference, kTraceColour, kTraceStyle);
    ExpectWithin(Compare(fast.surface.get(), reference.surface.get()), kLineLimits);
  }
}

TEST(ThinStroke, HonoursOnePixelAlignedClipRectangle) {
  // 100..500 x 60..200 in design units is 150..750 x 90..300 in pixels at 1.5.
  const PathBuilder trace = Trace(Signal::Noisy, 0);
  Canvas fast(1.5);
  Canvas reference(1.5);
  for (cairo_t* cr : {fast.cr.get(), reference.cr.get()}) {
    cairo_rectangle(cr, 100, 60, 400, 140);
    cairo_clip(cr);
    trace(cr);
  }
  StrokeBoth(fast, reference, kTraceColour, kTraceStyle);
  ExpectWithin(Compare(fast.surface.get(), reference.surface.get()), kTraceLimits);
  cairo_surface_t* s = fast.surface.get();
  EXPECT_FALSE(AllWhite(s, 150, 90, 750, 300));
  EXPECT_TRUE(AllWhite(s, 0, 0, 1248, 90));
  EXPECT_TRUE(AllWhite(s, 0, 300, 1248, 696));
  EXPECT_TRUE(AllWhite(s, 0, 90, 150, 300));
  EXPECT_TRUE(AllWhite(s, 750, 90, 1248, 300));
}

TEST(ThinStroke, DrawsIntoAGroupAtItsDeviceOffset) {
  // A group pushed under a clip is a surface of the clip's size whose origin sits at the clip's corner.
  const PathBuilder trace = Trace(Signal::Noisy, 1);
  Canvas fast(1.0);
  Canvas reference(1.0);
  for (cairo_t* cr : {fast.cr.get(), reference.cr.get()}) {
    cairo_rectangle(cr, 200, 100, 300, 150);
    cairo_clip(cr);
    cairo_push_group(cr);
    trace(cr);
  }
  double ox = 0;
  double oy = 0;
  cairo_surface_get_device_offset(cairo_get_group_target(fast.cr.get()), &ox, &oy);
  ASSERT_NE(ox, 0.0);  // else this would not show what it means to
  StrokeBoth(fast, reference, kTraceColour, kTraceStyle);
  for (cairo_t* cr : {fast.cr.get(), reference.cr.get()}) {
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
  ExpectWithin(Compare(fast.surface.get(), reference.surface.get()), kTraceLimits);
}

TEST(ThinStroke, LinesGivenApartDrawExactlyWhatTheSameCairoPathDraws) {
  // Points off the 1/256 pixel grid (rounded to even at the ties), a sub-path of one point, a line of no
  // length, a turn right back.
  LinePath odd;
  odd.LineTo(10.001953125, 20.005859375);
  odd.LineTo(300.3, 200.7);
  odd.LineTo(300.3, 200.7);
  odd.LineTo(120.1, 90.2);
  odd.LineTo(300.3, 200.7);
  odd.MoveTo(500, 100);
  odd.MoveTo(520.25, 110.125);
  odd.LineTo(700.6, 420.4);
  struct Case {
    const char* name;
    double scale;
    LinePath lines;
    bool clipped = false;
  };
  const Case cases[] = {
      {"noisy trace", 1.0, TraceLines(Signal::Noisy, 0)},
      {"noisy trace@1.5", 1.5, TraceLines(Signal::Noisy, 1)},
      {"full-scale noise@1.25", 1.25, TraceLines(Signal::FullScaleNoise, 0)},
      {"smooth trace, clipped@1.5", 1.5, TraceLines(Signal::Smooth, 0), true},
      {"odd points", 1.0, odd},
      {"odd points@1.5", 1.5, odd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas lines(c.scale);
    Canvas path(c.scale);
    for (cairo_t* cr : {lines.cr.get(), path.cr.get()}) {
      if (!c.clipped) continue;
      cairo_rectangle(cr, 100, 60, 400, 140);
      cairo_clip(cr);
    }
    Build(c.lines)(path.cr.get());
    ASSERT_TRUE(StrokeThinLines(lines.cr.get(), c.lines, 0.1, 0.45, 0.85, 1.0, kTraceStyle));
    ASSERT_TRUE(StrokeThinPath(path.cr.get(), 0.1, 0.45, 0.85, 1.0, kTraceStyle));
    EXPECT_TRUE(PathOf(lines.cr.get()).empty()) << "cr's own path is left alone";
    const Difference d = Compare(lines.surface.get(), path.surface.get());
    EXPECT_EQ(d.max, 0);
    EXPECT_FALSE(AllWhite(lines.surface.get()));
  }
  // What cairo's fixed point cannot hold is left to cairo's path.
  for (double far : {static_cast<double>(NAN), 0x1p23, -1e30}) {
    LinePath lines;
    lines.MoveTo(10, 10);
    lines.LineTo(far, 20);
    Canvas canvas(1.0);
    EXPECT_FALSE(StrokeThinLines(canvas.cr.get(), lines, 0, 0, 0, 1, kTraceStyle)) << far;
    EXPECT_TRUE(AllWhite(canvas.surface.get()));
  }
}

TEST(ThinStroke, DeclinesWhatItDoesNotDrawAndLeavesAllAsItWas) {
  struct DeclineCase {
    const char* name;
    std::function<void(cairo_t*)> setup;
    ThinStrokeStyle style = kTraceStyle;
  };
  const std::vector<DeclineCase> cases = {
      {"dash set",
       [](cairo_t* cr) {
         const double dash[] = {4, 2};
         cairo_set_dash(cr, dash, 2, 0);
       }},
      {"non-uniform scale", [](cairo_t* cr) { cairo_scale(cr, 1.0, 1.25); }},
      {"rotation", [](cairo_t* cr) { cairo_rotate(cr, 0.2); }},
      {"mirrored", [](cairo_t* cr) { cairo_scale(cr, -1.0, -1.0); }},
      {"operator SOURCE", [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); }},
      {"antialiasing off", [](cairo_t* cr) { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }},
      {"round clip",
       [](cairo_t* cr) {
         cairo_arc(cr, 200, 200, 100, 0, 2 * M_PI);
         cairo_clip(cr);
       }},
      {"clip off the pixel grid",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 10.5, 10, 300, 200);
         cairo_clip(cr);
       }},
      {"two clip rectangles",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 0, 0, 100, 100);
         cairo_rectangle(cr, 200, 200, 100, 100);
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         cairo_clip(cr);
       }},
      {"wider than 2 px",
       [](cairo_t* cr) { cairo_scale(cr, 1.5, 1.5); },
       {1.5, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10}},
      {"round caps", nullptr, {1.0, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_MITER, 10}},
      {"round joins", nullptr, {1.0, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_ROUND, 10}},
  };
  LinePath lines;
  lines.MoveTo(20, 30);
  lines.LineTo(300, 250);
  lines.LineTo(310, 40);
  const PathBuilder path = Build(lines);
  for (const DeclineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(1.0);
    cairo_t* cr = canvas.cr.get();
    if (c.setup) c.setup(cr);
    path(cr);
    const std::vector<double> before = PathOf(cr);
    EXPECT_FALSE(StrokeThinPath(cr, 0, 0, 0, 1, c.style));
    EXPECT_FALSE(StrokeThinLines(cr, lines, 0, 0, 0, 1, c.style));
    EXPECT_EQ(PathOf(cr), before);
    EXPECT_TRUE(AllWhite(canvas.surface.get()));
  }
  // Targets other than 32-bit images.
  for (cairo_surface_t* target : {cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr),
                                  cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 64)}) {
    const Surface owner(target);
    const Context cr(cairo_create(target));
    path(cr.get());
    EXPECT_FALSE(StrokeThinPath(cr.get(), 0, 0, 0, 1, kTraceStyle));
  }
}

}  // namespace
}  // namespace iplug::igraphics
