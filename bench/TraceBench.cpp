// One frame of the oscilloscope's busy trace on a plain cairo image context of 832 x 464 design units:
// a white background and two channels, each one path of 1663 three-segment sub-paths half a unit
// apart, stroked 1 unit wide with butt caps and miter joins. Trace… records the lines and strokes them
// through the thin-stroke rasteriser, as the graphics context does for a path of lines;
// TraceCairoBaseline… builds cairo's path and strokes it with cairo_stroke's default antialiasing.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/igraphics/LinePath.h"
#include "platform/igraphics/ThinStroke.h"

namespace {

using iplug::igraphics::LinePath;
using iplug::igraphics::StrokeThinLines;
using iplug::igraphics::ThinStrokeStyle;

constexpr int kColumns = 1664;         // two per unit of the display's 832-unit width
constexpr int kSamplesPerColumn = 53;  // 2 s shown at 44.1 kHz
constexpr ThinStrokeStyle kStyle{1.0, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10.0};
constexpr double kColours[2][3] = {{0.13, 0.36, 0.62}, {0.32, 0.68, 0.96}};

enum class Signal { Smooth, Noisy, FullScaleNoise };

// What a channel's input looks like: sines, sines with noise of 4 % of full scale, or white noise.
class Source {
 public:
  Source(Signal signal, int channel)
      : signal_(signal), channel_(channel), state_(0x9e3779b9u * (channel + 1)) {}
  double Next() {
    const double t = static_cast<double>(n_++) / 44100.0;
    const double sines =
        0.6 * std::sin(2 * M_PI * (2.1 + 0.7 * channel_) * t) + 0.25 * std::sin(2 * M_PI * 9.0 * t);
    switch (signal_) {
      case Signal::Smooth:
        return sines;
      case Signal::Noisy:
        return sines + 0.04 * Noise();
      case Signal::FullScaleNoise:
        break;
    }
    return Noise();
  }

 private:
  double Noise() {  // uniform in -1 to 1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483648.0 - 1.0;
  }
  Signal signal_;
  int channel_;
  uint32_t state_;
  long n_ = 0;
};

// The trace's points in design units, four per sub-path, built the way the oscilloscope lays them
// out over its area {0, 48, 832, 304}: each view column's minimum and maximum, mapped to y.
std::vector<float> TracePoints(Signal signal, int channel) {
  Source source(signal, channel);
  std::vector<float> lows;
  std::vector<float> highs;
  for (int c = 0; c < kColumns; ++c) {
    double lo = source.Next();
    double hi = lo;
    for (int j = 1; j < kSamplesPerColumn; ++j) {
      const double x = source.Next();
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    lows.push_back(static_cast<float>(-128.0 * lo + 176.0));
    highs.push_back(static_cast<float>(-128.0 * hi + 176.0));
  }
  std::vector<float> points;
  for (int i = 1; i < kColumns; ++i) {
    const auto xb = static_cast<float>(0.5 * i + 0.5);
    const auto xa = static_cast<float>(0.5 * i);
    for (float v : {xb, lows[i], xa, lows[i - 1], xa, highs[i - 1], xb, highs[i]}) points.push_back(v);
  }
  return points;
}

enum class Stroker { Thin, Cairo };

void TraceFrame(benchmark::State& state, Signal signal, double scale, Stroker stroker, bool clipped) {
  const std::vector<float> channels[2] = {TracePoints(signal, 0), TracePoints(signal, 1)};
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(832 * scale)),
                                 static_cast<int>(std::lround(464 * scale)));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  if (clipped) {
    cairo_rectangle(cr, 0, 0, 832, 256);
    cairo_clip(cr);
  }
  LinePath lines;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<float>& p = channels[ch];
      const double* c = kColours[ch];
      if (stroker == Stroker::Thin) {
        lines.Clear();
        for (size_t i = 0; i < p.size(); i += 8) {
          lines.MoveTo(p[i], p[i + 1]);
          lines.LineTo(p[i + 2], p[i + 3]);
          lines.LineTo(p[i + 4], p[i + 5]);
          lines.LineTo(p[i + 6], p[i + 7]);
        }
        if (!StrokeThinLines(cr, lines, c[0], c[1], c[2], 1.0, kStyle))
          state.SkipWithError("the thin-stroke path declined");
      } else {
        for (size_t i = 0; i < p.size(); i += 8) {
          cairo_move_to(cr, p[i], p[i + 1]);
          cairo_line_to(cr, p[i + 2], p[i + 3]);
          cairo_line_to(cr, p[i + 4], p[i + 5]);
          cairo_line_to(cr, p[i + 6], p[i + 7]);
        }
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_set_line_width(cr, kStyle.width);
        cairo_set_line_cap(cr, kStyle.cap);
        cairo_set_line_join(cr, kStyle.join);
        cairo_set_miter_limit(cr, kStyle.miterLimit);
        cairo_stroke(cr);
      }
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Each case beside its baseline, at the two scales the goals name.
const bool kRegistered = [] {
  struct Case {
    const char* name;
    Signal signal;
    bool clipped;
  };
  const Case cases[] = {{"Smooth", Signal::Smooth, false},
                        {"Noisy", Signal::Noisy, false},
                        {"FullScaleNoise", Signal::FullScaleNoise, false},
                        {"NoisyClipped", Signal::Noisy, true}};
  for (const Case& c : cases) {
    for (double scale : {1.0, 1.5}) {
      const std::string suffix = std::string(c.name) + (scale == 1.0 ? "/scale:1.0" : "/scale:1.5");
      benchmark::RegisterBenchmark(("Trace" + suffix).c_str(), TraceFrame, c.signal, scale, Stroker::Thin,
                                   c.clipped)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("TraceCairoBaseline" + suffix).c_str(), TraceFrame, c.signal, scale,
                                   Stroker::Cairo, c.clipped)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
