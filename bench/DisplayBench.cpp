// One UI frame of each display at 44.1 kHz, drawing into an offscreen context of the editor's size:
// 735 new frames (one 60th of a second) are pushed off the clock before each frame. The oscilloscope
// shows both channels over the editor's 1664 columns; its baselines are cairo's own stroke of the same
// outlines, the meter's a bare drain of the same frames.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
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

struct Editor {
  Editor() : graphics(std::make_unique<IGraphicsLinux>(delegate, 832, 464)) {
    graphics->SetResourceFolder(bench::ResourcesFolder());
    if (!graphics->LoadFont("Abel-Regular", "Abel-Regular.ttf"))
      std::fprintf(stderr, "no fonts in %s\n", bench::ResourcesFolder().c_str());
    graphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  }
  IGEditorDelegate delegate;
  std::unique_ptr<IGraphicsLinux> graphics;
};

// A live stereo oscilloscope showing `duration` seconds, its history filled once before timing starts.
struct ScopeBench {
  ScopeBench(bool waveform, double duration)
      : scope(static_cast<qf::control::Oscilloscope<2>*>(editor.graphics->AttachControl(
            new qf::control::Oscilloscope<2>(kScopeBounds, &fifo, kInlineStyle, kRate, 4.0, duration)))) {
    scope->channelMode = 3;
    scope->waveformMode = waveform;
    signal.push(fifo, 176400);
    scope->Draw(*editor.graphics);
  }
  void report(benchmark::State& state) const {
    state.counters["columns"] = scope->columns;
    state.counters["framesPerColumn"] = scope->samplesPerColumn.load();
  }

  Editor editor;
  StereoFifo fifo{176400, {0.0, 0.0}};
  qf::control::Oscilloscope<2>* scope;
  Signal signal;
};

void runOscilloscopeFrame(benchmark::State& state, bool waveform, double duration) {
  ScopeBench bench(waveform, duration);
  for (auto _ : state) {
    state.PauseTiming();
    bench.signal.push(bench.fifo, kUiFrame);
    state.ResumeTiming();
    bench.scope->Draw(*bench.editor.graphics);
  }
  bench.report(state);
}

// cairo's own stroke of the outlines that the oscilloscope's last frame drew, on the same image: what
// the frame costs beyond drawing its picture with cairo alone.
void runOscilloscopeStrokeBaseline(benchmark::State& state, bool waveform, double duration) {
  ScopeBench bench(waveform, duration);
  const auto& scope = *bench.scope;
  cairo_t* cr = cairo_create(bench.editor.graphics->GetImageSurface());
  cairo_set_line_width(cr, 1.0);
  for (auto _ : state) {
    for (unsigned channel = 0; channel < 2; ++channel) {
      const auto& ring = scope.rings[channel];
      const auto y = [&](double v) { return scope.yMap.map(v); };
      cairo_new_path(cr);
      for (std::uint32_t i = 1; i < scope.columns; ++i) {
        const double xb = 0.5 * i + 0.5, xa = 0.5 * i;
        cairo_move_to(cr, xb, y(ring[i].min));
        cairo_line_to(cr, xa, y(ring[i - 1].min));
        cairo_line_to(cr, xa, y(ring[i - 1].max));
        cairo_line_to(cr, xb, y(ring[i].max));
      }
      cairo_set_source_rgb(cr, 0.0, 0.3, 0.5);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  bench.report(state);
}

void OscilloscopeFrameEnvelope(benchmark::State& state) { runOscilloscopeFrame(state, false, 2.0); }
BENCHMARK(OscilloscopeFrameEnvelope)->Unit(benchmark::kMicrosecond);
void OscilloscopeFrameEnvelopeBaseline(benchmark::State& state) {
  runOscilloscopeStrokeBaseline(state, false, 2.0);
}
BENCHMARK(OscilloscopeFrameEnvelopeBaseline)->Unit(benchmark::kMicrosecond);

// Rebuilds every column and runs the trigger search on every frame.
void OscilloscopeFrameWaveform(benchmark::State& state) { runOscilloscopeFrame(state, true, 0.5); }
BENCHMARK(OscilloscopeFrameWaveform)->Unit(benchmark::kMicrosecond);
void OscilloscopeFrameWaveformBaseline(benchmark::State& state) {
  runOscilloscopeStrokeBaseline(state, true, 0.5);
}
BENCHMARK(OscilloscopeFrameWaveformBaseline)->Unit(benchmark::kMicrosecond);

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
