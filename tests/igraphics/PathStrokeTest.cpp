/*
 * Runs the same path calls twice, once through the graphics context and once on a bare cairo
 * image, and requires the two images to agree in every pixel. Each case is a function that takes
 * an abstract pen, so both sides receive identical calls, and only the pen decides where they go.
 * The cairo side repeats the stroking choice itself: thin rasteriser first, cairo's own stroke if
 * that declines. Every case runs at scales 1 and 1.5.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/igraphics/ThinStroke.h"
#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// The context keeps a path of lines to itself until something needs cairo's path. Whatever a control
// does with such a path, its pixels must be those of the same calls made on cairo's path directly and
// stroked as the context has always stroked: the thin-stroke rasteriser where it applies, else cairo.

constexpr double kPi = 3.14159265358979323846;

// The calls of a case, made on the context or on a bare cairo image.
class Pen {
 public:
  virtual ~Pen() = default;
  virtual void MoveTo(float x, float y) = 0;
  virtual void LineTo(float x, float y) = 0;
  virtual void Arc(float cx, float cy, float r, float a1, float a2) = 0;
  virtual void Clear() = 0;
  virtual void Fill(const IColor& c, bool preserve) = 0;
  // The cases call through this base class, so the default arguments given here are the ones used.
  // The overrides declare none, and a default added there would not affect the cases.
  virtual void Stroke(const IColor& c, float width, bool preserve = false, bool dashed = false) = 0;
};

class ContextPen : public Pen {
 public:
  explicit ContextPen(IGraphics& g) : mG(g) {}
  void MoveTo(float x, float y) override { mG.PathMoveTo(x, y); }
  void LineTo(float x, float y) override { mG.PathLineTo(x, y); }
  void Arc(float cx, float cy, float r, float a1, float a2) override { mG.PathArc(cx, cy, r, a1, a2); }
  void Clear() override { mG.PathClear(); }
  void Fill(const IColor& c, bool preserve) override { mG.PathFill(c, IFillOptions(preserve)); }
  void Stroke(const IColor& c, float width, bool preserve, bool dashed) override {
    // Options not set here keep their defaults. CairoPen spells out butt caps, miter joins and a
    // limit of 10, and the images can match only while the defaults mean the same.
    IStrokeOptions options;
    options.mPreserve = preserve;
    // The same lengths are written out in CairoPen::Stroke; change both together.
    if (dashed) options.mDash.SetDash({4.f, 3.f});
    mG.PathStroke(c, width, options);
  }

 private:
  IGraphics& mG;
};

// Turns a 0..255 channel into cairo's 0..1 range, so 255 gives exactly 1.0.
double Channel(int v) { return v / 255.0; }

class CairoPen : public Pen {
 public:
  explicit CairoPen(cairo_t* cr) : mCR(cr) {}
  void MoveTo(float x, float y) override { cairo_move_to(mCR, x, y); }
  void LineTo(float x, float y) override { cairo_line_to(mCR, x, y); }
  void Arc(float cx, float cy, float r, float a1, float a2) override {
    // The context counts degrees from the top, cairo counts radians from the positive x axis, and
    // both run clockwise because y grows downwards. So 0 becomes -90 degrees, straight up, and 135
    // becomes 45, down to the right.
    auto radians = [](float degrees) { return (static_cast<double>(degrees) - 90.0) * kPi / 180.0; };
    cairo_arc(mCR, cx, cy, r, radians(a1), radians(a2));
  }
  void Clear() override { cairo_new_path(mCR); }
  void Fill(const IColor& c, bool preserve) override {
    cairo_set_source_rgba(mCR, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A));
    preserve ? cairo_fill_preserve(mCR) : cairo_fill(mCR);
  }
  void Stroke(const IColor& c, float width, bool preserve, bool dashed) override {
    cairo_set_line_width(mCR, width);
    cairo_set_line_cap(mCR, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(mCR, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(mCR, 10.0);
    // Cairo keeps its line settings from one stroke to the next, so they are all set again each
    // time. A count of 0 switches off the dashes an earlier stroke may have left.
    const double dashes[] = {4.0, 3.0};
    cairo_set_dash(mCR, dashes, dashed ? 2 : 0, 0.0);
    const ThinStrokeStyle style{width, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10.0};
    // No dashes are passed in the call, so they must already be set on the cairo context for the
    // rasteriser to see them. When it returns true it has drawn but left the path in place; the
    // path is then dropped unless it is to be kept, as cairo_stroke would do.
    if (StrokeThinPath(mCR, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A), style)) {
      if (!preserve) cairo_new_path(mCR);
      return;
    }
    cairo_set_source_rgba(mCR, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A));
    preserve ? cairo_stroke_preserve(mCR) : cairo_stroke(mCR);
  }

 private:
  cairo_t* mCR;
};

// A busy two-channel trace laid out as the oscilloscope lays it out: sub-paths of three lines from
// each column's range to the next one's, half a unit apart.
void Trace(Pen& pen) {
  // The seed is fixed inside the function, so every call gives the same trace. Both pens must
  // receive the same points, or the images could not be compared.
  uint32_t seed = 99;
  // The unsigned product wraps at 32 bits by design. Dropping the low 8 bits leaves 0..16777215,
  // and dividing by 8388608 and taking away 1 gives a value from -1 to just under 1.
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  for (int channel = 0; channel < 2; ++channel) {
    float lo = 100.f;
    float hi = 100.f;
    for (int i = 1; i < 790; ++i) {
      const double centre = 100.0 + 60.0 * std::sin(0.02 * i + channel);
      // Noise is only taken away for the low end and only added for the high end, so low never
      // passes high. The centre stays within 40..160, so the trace stays within 34..166 of the 200
      // rows.
      const auto nextLo = static_cast<float>(centre - 6.0 * std::fabs(noise()));
      const auto nextHi = static_cast<float>(centre + 6.0 * std::fabs(noise()));
      const float xa = 0.5f * static_cast<float>(i);
      // It starts at the next column's low end, goes back to this column's low, up its range to
      // the high, and on to the next column's high: four points, three lines.
      pen.MoveTo(xa + 0.5f, nextLo);
      pen.LineTo(xa, lo);
      pen.LineTo(xa, hi);
      pen.LineTo(xa + 0.5f, nextHi);
      lo = nextLo;
      hi = nextHi;
    }
    // All 789 sub-paths of a channel go into one stroke, so this case also tests a long path.
    pen.Stroke(channel == 0 ? IColor(255, 33, 92, 158) : IColor(255, 82, 173, 245), 1.f);
  }
}

TEST(PathStroke, LinesKeptFromCairoDrawWhatCairosOwnPathDraws) {
  const IColor ink(255, 20, 30, 40);
  struct Case {
    std::string name;
    std::function<void(Pen&)> draw;
  };
  const std::vector<Case> cases = {
      {"a busy trace", Trace},
      {"lines, an arc joined to them, more lines",
       [&](Pen& p) {
         p.MoveTo(10, 20);
         p.LineTo(60, 30.3f);
         // An arc is joined to the current point by a straight line. Here that runs from 60,30.3
         // to the top of the circle at 100,50, and the next line leaves from the arc's end near
         // 121,101.
         p.Arc(100, 80, 30, 0, 135);
         p.LineTo(200, 10.7f);
         p.LineTo(150, 190);
         p.Stroke(ink, 1.3f);
       }},
      {"lines filled, then stroked, then more lines",
       [&](Pen& p) {
         p.MoveTo(50, 20);
         p.LineTo(320, 40.5f);
         p.LineTo(180, 180);
         p.LineTo(50, 20);
         p.Fill(IColor(255, 200, 230, 200), true);
         // The path is kept by the fill and again by this stroke, so the wide translucent stroke
         // below covers the triangle as well as the line added after it.
         p.Stroke(ink, 1.f, true);
         p.MoveTo(330, 20);
         p.LineTo(390, 180);
         p.Stroke(IColor(120, 0, 90, 0), 3.f);
       }},
      {"kept by a stroke, stroked again by cairo",
       [&](Pen& p) {
         p.MoveTo(20, 180);
         p.LineTo(200, 20.2f);
         p.LineTo(380, 170);
         p.Stroke(IColor(255, 0, 0, 200), 1.f, true);
         p.Stroke(IColor(100, 200, 0, 200), 4.f);
       }},
      {"declined: dashed, then new lines",
       [&](Pen& p) {
         p.MoveTo(20, 100);
         p.LineTo(380, 120);
         // A dashed stroke that does not keep its path must still leave nothing behind for the
         // lines that follow.
         p.Stroke(ink, 1.f, false, true);
         p.MoveTo(20, 150);
         p.LineTo(380, 140);
         p.Stroke(ink, 1.f);
       }},
      {"a line from no current point, a cleared path, a point alone",
       [&](Pen& p) {
         // With no current point, cairo treats a line as a move, so the first visible line runs
         // from 300,20 to 340,160.
         p.LineTo(300, 20);
         p.LineTo(340, 160);
         p.Stroke(ink, 0.8f);
         p.MoveTo(10, 10);
         p.LineTo(390, 190);
         // The long diagonal is thrown away before any stroke and must leave no ink.
         p.Clear();
         // The second move replaces the first, and the line after it has no length. Only the line
         // to 200,100.6 covers any distance.
         p.MoveTo(40, 150);
         p.MoveTo(60, 150);
         p.LineTo(60, 150);
         p.LineTo(200, 100.6f);
         p.Stroke(ink, 1.f);
       }},
  };
  constexpr int kW = 400;
  constexpr int kH = 200;
  for (const Case& c : cases) {
    for (float scale : {1.f, 1.5f}) {
      SCOPED_TRACE(c.name + " at " + std::to_string(scale));
      TestContext t(kW, kH, scale);
      t.DrawOnWhite([&](IGraphics& g) {
        ContextPen pen(g);
        c.draw(pen);
      });

      const int w = t.g().WindowWidth();
      const int h = t.g().WindowHeight();
      cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(reference);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      // The clip is set before the scale, so its size is in pixels. The scale then applies to the
      // coordinates and the line widths alike.
      cairo_rectangle(cr, 0, 0, w, h);  // as the frame clips each area
      cairo_clip(cr);
      cairo_scale(cr, scale, scale);
      CairoPen pen(cr);
      c.draw(pen);
      // The surface outlives the context that drew on it. It is flushed before its bytes are read
      // and destroyed at the end of the loop.
      cairo_destroy(cr);
      cairo_surface_flush(reference);

      cairo_surface_t* ours = t.g().GetImageSurface();
      cairo_surface_flush(ours);
      const int stride = cairo_image_surface_get_stride(reference);
      // One stride is used to step through both images below, so they must agree.
      ASSERT_EQ(cairo_image_surface_get_stride(ours), stride);
      const unsigned char* a = cairo_image_surface_get_data(ours);
      const unsigned char* b = cairo_image_surface_get_data(reference);
      long differing = 0;
      long inked = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Each pixel is one 32-bit word, so a single comparison covers all four channels, and
          // 0xffffffff is opaque white.
          const uint32_t u = reinterpret_cast<const uint32_t*>(a + y * stride)[x];
          differing += u != reinterpret_cast<const uint32_t*>(b + y * stride)[x];
          inked += u != 0xffffffffu;
        }
      }
      EXPECT_EQ(differing, 0);
      // Two blank images would also agree, so some ink is required.
      EXPECT_GT(inked, 100);
      cairo_surface_destroy(reference);
    }
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
