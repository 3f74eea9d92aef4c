// One UI frame of each display at 44.1 kHz, drawing into an offscreen context of the editor's size:
// 735 new frames (one 60th of a second) are pushed off the clock before each frame. The oscilloscope
// shows both channels over the editor's 1664 columns; its baseline is cairo's own stroke of outlines of
// the same size, the meter's a bare drain of the same frames.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/StereoFifo.h"
#include "design/Design.h"
#include "design/EditorConstants.h"
#include "displays/Oscilloscope.h"
#include "displays/SignalMeter.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsLinux.h"

namespace {

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphicsLinux;
using iplug::igraphics::IRECT;
using qf::dsp::StereoFifo;

constexpr double kRate = 44100.0;
constexpr int kUiFrame = 735;
constexpr IRECT kScopeBounds{0.f, 48.f, 832.f, 304.f};
constexpr IRECT kMeterBounds{56.f, 379.f, 248.f, 405.f};
constexpr qf::design::Style kInlineStyle{
    qf::Vistrel::defaultColors, qf::design::text::label, qf::design::text::value, 1.f, 0.f, true, true,
};

class Signal {
 public:
  StereoFifo::Frame next() {
    const double t = static_cast<double>(n++) / kRate;
    return {0.5 * std::sin(2.0 * 3.141592653589793 * 100.0 * t),
            0.3 * std::sin(2.0 * 3.141592653589793 * 331.0 * t)};
  }
  void push(StereoFifo& fifo, int count) {
    for (int i = 0; i < count; ++i) fifo.push(next());
  }

 private:
  std::int64_t n = 0;
};

// The build tree's fonts: bench/vistrel-bench sits beside resources/.
std::string resourceFolder() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources").string();
}

struct Editor {
  Editor() : graphics(std::make_unique<IGraphicsLinux>(delegate, 832, 464)) {
    graphics->SetResourceFolder(resourceFolder());
    if (!graphics->LoadFont("Abel-Regular", "Abel-Regular.ttf"))
      std::fprintf(stderr, "no fonts in %s\n", resourceFolder().c_str());
    graphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  }
  IGEditorDelegate delegate;
  std::unique_ptr<IGraphicsLinux> graphics;
};

// Live, stereo, for `duration` seconds; the history is filled once before timing starts.
void runOscilloscopeFrame(benchmark::State& state, bool waveform, double duration) {
  Editor editor;
  StereoFifo fifo(176400, {0.0, 0.0});
  auto* scope = static_cast<qf::control::Oscilloscope<2>*>(editor.graphics->AttachControl(
      new qf::control::Oscilloscope<2>(kScopeBounds, &fifo, kInlineStyle, kRate, 4.0, duration)));
  scope->channelMode = 3;
  scope->waveformMode = waveform;
  Signal signal;
  signal.push(fifo, 176400);
  scope->Draw(*editor.graphics);
  for (auto _ : state) {
    state.PauseTiming();
    signal.push(fifo, kUiFrame);
    state.ResumeTiming();
    scope->Draw(*editor.graphics);
  }
  state.counters["columns"] = scope->columns;
  state.counters["framesPerColumn"] = scope->samplesPerColumn.load();
}

void OscilloscopeFrameEnvelope(benchmark::State& state) { runOscilloscopeFrame(state, false, 2.0); }
BENCHMARK(OscilloscopeFrameEnvelope)->Unit(benchmark::kMicrosecond);

// Rebuilds every column and runs the trigger search on every frame.
void OscilloscopeFrameWaveform(benchmark::State& state) { runOscilloscopeFrame(state, true, 0.5); }
BENCHMARK(OscilloscopeFrameWaveform)->Unit(benchmark::kMicrosecond);

// Two outlines of 1663 steps of three segments each, as the oscilloscope strokes them, through cairo's
// own stroke on the same kind of image.
void OscilloscopeFrameBaseline(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 832, 464);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1.0);
  Signal signal;
  std::vector<double> values(2 * 1665);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < values.size(); i += 2) {
      const StereoFifo::Frame f = signal.next();
      values[i] = 176.0 - 128.0 * f[0];
      values[i + 1] = 176.0 - 128.0 * f[1];
    }
    state.ResumeTiming();
    for (int channel = 0; channel < 2; ++channel) {
      cairo_new_path(cr);
      for (int i = 1; i < 1664; ++i) {
        const double xb = 0.5 * i + 0.5, xa = 0.5 * i;
        const double a = values[2 * (i - 1) + channel], b = values[2 * i + channel];
        cairo_move_to(cr, xb, b + 1.0);
        cairo_line_to(cr, xa, a + 1.0);
        cairo_line_to(cr, xa, a - 1.0);
        cairo_line_to(cr, xb, b - 1.0);
      }
      cairo_set_source_rgb(cr, 0.0, 0.3, 0.5);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(OscilloscopeFrameBaseline)->Unit(benchmark::kMicrosecond);

void MeterFrame(benchmark::State& state) {
  Editor editor;
  StereoFifo fifo(11025, {0.0, 0.0});
  auto* meter = static_cast<qf::control::SignalMeter<2>*>(
      editor.graphics->AttachControl(new qf::control::SignalMeter<2>(
          kMeterBounds, -1, &fifo, 1, qf::Vistrel::meterStyle, kRate, {"L", "R"})));
  Signal signal;
  for (auto _ : state) {
    state.PauseTiming();
    signal.push(fifo, kUiFrame);
    state.ResumeTiming();
    meter->Draw(*editor.graphics);
  }
}
BENCHMARK(MeterFrame)->Unit(benchmark::kMicrosecond);

void MeterFrameBaseline(benchmark::State& state) {
  StereoFifo fifo(11025, {0.0, 0.0});
  Signal signal;
  for (auto _ : state) {
    state.PauseTiming();
    signal.push(fifo, kUiFrame);
    state.ResumeTiming();
    benchmark::DoNotOptimize(fifo.drain(11025, 1));
  }
}
BENCHMARK(MeterFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
