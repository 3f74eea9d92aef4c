// One live frame of the whole editor window, opened through the plug-in as a host opens it, at 44.1 kHz:
// before each frame one 60th of a second of a stereo signal (735 frames) goes through the plug-in's
// ProcessBlock, off the clock; the frame then draws what the window's timer draws (the oscilloscope in
// the given mode, the meter, and whatever they overlap). The baseline puts a finished picture of the
// same window over the whole image: what presenting a full frame costs without drawing anything.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/Vistrel.h"
#include "core/VistrelFactory.h"
#include "platform/igraphics/IGraphicsLinux.h"

namespace {

using qf::Vistrel::Vistrel;

constexpr int kUiFrame = 735;

class Window {
 public:
  Window(bool waveform, int scale) : plugin(qf::Vistrel::MakePlug(iplug::InstanceInfo{})) {
    plugin->settings.mode = waveform ? qf::Vistrel::Mode::waveform : qf::Vistrel::Mode::envelope;
    plugin->settings.scale = scale;
    auto make = std::move(plugin->mMakeGraphicsFunc);
    plugin->mMakeGraphicsFunc = [make] {
      iplug::igraphics::IGraphics* g = make();
      g->SetResourceFolder(bench::ResourcesFolder());
      return g;
    };
    graphics = static_cast<iplug::igraphics::IGraphicsLinux*>(plugin->OpenUI());
  }
  ~Window() {
    plugin->CloseUI();
    static_cast<Steinberg::Vst::IComponent*>(plugin)->release();
  }

  // Left a 0.5 sine at 100 Hz, right a 0.3 sine at 331 Hz, in blocks as a host delivers them.
  void play(int frames) {
    while (frames > 0) {
      const int n = std::min(frames, 512);
      for (int i = 0; i < n; ++i, ++next) {
        const double t = static_cast<double>(next) / 44100.0;
        in[0][static_cast<std::size_t>(i)] = 0.5 * std::sin(2.0 * 3.141592653589793 * 100.0 * t);
        in[1][static_cast<std::size_t>(i)] = 0.3 * std::sin(2.0 * 3.141592653589793 * 331.0 * t);
      }
      iplug::sample* inputs[2] = {in[0].data(), in[1].data()};
      iplug::sample* outputs[2] = {out[0].data(), out[1].data()};
      plugin->ProcessBlock(inputs, outputs, n);
      frames -= n;
    }
  }
  void frame() {
    plugin->RunPendingUIRefresh();
    graphics->ProcessFrame();
  }

  Vistrel* plugin;
  iplug::igraphics::IGraphicsLinux* graphics = nullptr;

 private:
  std::vector<double> in[2] = {std::vector<double>(512), std::vector<double>(512)};
  std::vector<double> out[2] = {std::vector<double>(512), std::vector<double>(512)};
  std::int64_t next = 0;
};

// Scale index 2 is 100 %, 5 is 150 %.
void runEditorFrame(benchmark::State& state, bool waveform) {
  Window window(waveform, static_cast<int>(state.range(0)));
  window.play(176400);  // a full history before the clock starts
  window.frame();
  for (auto _ : state) {
    state.PauseTiming();
    window.play(kUiFrame);
    state.ResumeTiming();
    window.frame();
  }
  state.counters["pixels"] = window.graphics->WindowWidth() * window.graphics->WindowHeight();
}

void EditorFrameEnvelope(benchmark::State& state) { runEditorFrame(state, false); }
BENCHMARK(EditorFrameEnvelope)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

void EditorFrameWaveform(benchmark::State& state) { runEditorFrame(state, true); }
BENCHMARK(EditorFrameWaveform)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

void EditorFrameBaseline(benchmark::State& state) {
  Window window(false, static_cast<int>(state.range(0)));
  window.play(176400);
  window.frame();
  cairo_surface_t* picture = window.graphics->GetImageSurface();
  const int w = window.graphics->WindowWidth(), h = window.graphics->WindowHeight();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(target);
  for (auto _ : state) {
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(target);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  state.counters["pixels"] = w * h;
}
BENCHMARK(EditorFrameBaseline)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
