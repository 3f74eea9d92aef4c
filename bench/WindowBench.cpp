// The 60 Hz frame in a host's window. The editor itself, opened through its view in a window of the host
// library's while audio runs through the plug-in's process call: each frame is the view's timer (the
// window's events, the frame, the put) and the server's copy; its baseline is EditorFrameEnvelope, the
// same frame drawn offscreen. A scene that redraws the whole window (panel, grid, a trace of one point per
// column, meter bars, labels) put to the window, beside the same scene offscreen; and the put alone,
// through shared memory and through the connection. Cases skip when no X display can be opened.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "core/Vistrel.h"
#include "core/VistrelFactory.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/X11Window.h"
#include "tests/support/TestHost.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/PlugFrame.h"
#include "tools/vistrel-host/X11HostWindow.h"

// Last: Xlib's macros would clash with the declarations above.
#include <X11/Xlib.h>

namespace {

using namespace iplug::igraphics;

constexpr int kW = 832;
constexpr int kH = 464;
constexpr int kColumns = 1664;

// The scene on a context of the editor's size at `scale`, in a host's window when `windowed`.
struct Scene {
  Scene(float scale, bool windowed) : graphics(delegate, kW, kH, 60, scale) {
    graphics.SetResourceFolder(bench::ResourcesFolder());
    graphics.LoadFont(DEFAULT_FONT, "Roboto-Regular.ttf");
    graphics.AttachPanelBackground(IColor(255, 30, 34, 40));
    const IRECT display(16, 56, 656, 440);
    graphics.AttachControl(new bench::SceneControl(display, [](IGraphics& g, const IRECT& r) {
      for (int i = 1; i < 10; ++i) {
        const float x = r.L + r.W() * i / 10.f;
        g.DrawLine(IColor(255, 70, 76, 84), x, r.T, x, r.B);
      }
      for (int i = 1; i < 8; ++i) {
        const float y = r.T + r.H() * i / 8.f;
        g.DrawLine(IColor(255, 70, 76, 84), r.L, y, r.R, y);
      }
      g.PathMoveTo(r.L, r.MH());
      for (int i = 0; i < kColumns; ++i) {
        const float x = r.L + r.W() * i / kColumns;
        g.PathLineTo(x, r.MH() + 0.45f * r.H() * std::sin(i * 0.031f) * std::cos(i * 0.0071f));
      }
      g.PathStroke(IColor(255, 80, 200, 255), 1.f);
    }));
    graphics.AttachControl(new bench::SceneControl({680, 56, 816, 440}, [](IGraphics& g, const IRECT& r) {
      g.FillRect(IColor(255, 20, 22, 26), r);
      g.FillRect(IColor(255, 80, 220, 120), IRECT(r.L + 8, r.T + 120, r.MW() - 4, r.B - 8));
      g.FillRect(IColor(255, 80, 220, 120), IRECT(r.MW() + 4, r.T + 160, r.R - 8, r.B - 8));
    }));
    const IText text(14.f, IColor(255, 220, 220, 220));
    for (int i = 0; i < 10; ++i) {
      const float l = 16.f + 80.f * i;
      graphics.AttachControl(
          new bench::SceneControl({l, 16, l + 76, 40}, [text, i](IGraphics& g, const IRECT& r) {
            g.DrawText(text, ("-" + std::to_string(6 * i) + ".0 dB").c_str(), r);
          }));
    }
    if (!windowed) return;
    host =
        std::make_unique<vistrel::host::X11HostWindow>(0, 0, graphics.WindowWidth(), graphics.WindowHeight());
    if (host->ok()) window = graphics.OpenWindow(host->id());
  }

  IGEditorDelegate delegate;
  IGraphicsLinux graphics;
  std::unique_ptr<vistrel::host::X11HostWindow> host;
  X11Window* window = nullptr;
};

// Left a 0.5 sine at 100 Hz, right a 0.3 sine at 331 Hz, at 44.1 kHz, through the host's process call.
class EditorInHostWindow {
 public:
  static constexpr int kUiFrame = 735;

  explicit EditorInHostWindow(int scale) : plugin(qf::Vistrel::MakePlug(iplug::InstanceInfo{})) {
    plugin->settings.scale = scale;
    auto make = std::move(plugin->mMakeGraphicsFunc);
    plugin->mMakeGraphicsFunc = [make] {
      IGraphics* g = make();
      g->SetResourceFolder(bench::ResourcesFolder());
      return g;
    };
    testhost::startProcessing(*plugin, 44100, kUiFrame, Steinberg::Vst::kSample32);
    host = std::make_unique<vistrel::host::X11HostWindow>(0, 0, kW, kH);
    if (!host->ok()) return;
    frame = vistrel::host::InterfacePtr<vistrel::host::PlugFrame>::adopt(
        new vistrel::host::PlugFrame([this](int w, int h) { host->Resize(w, h); }));
    view = plugin->createView("editor");
    view->setFrame(frame.get());
    if (view->attached(reinterpret_cast<void*>(host->id()), Steinberg::kPlatformTypeX11EmbedWindowID) !=
            Steinberg::kResultTrue ||
        frame->timers.empty())
      return;
    window = static_cast<IGraphicsLinux*>(plugin->GetUI())->GetWindow();
  }
  ~EditorInHostWindow() {
    if (view) {
      view->setFrame(nullptr);
      view->removed();
      view->release();
    }
    static_cast<Steinberg::Vst::IComponent*>(plugin)->release();
  }

  void Play(int frames) {
    for (; frames > 0; frames -= block.frames) {
      for (int i = 0; i < block.frames; ++i, ++next) {
        const double t = static_cast<double>(next) / 44100.0;
        block.in[0][static_cast<size_t>(i)] =
            static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 100.0 * t));
        block.in[1][static_cast<size_t>(i)] =
            static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 331.0 * t));
      }
      plugin->process(&block.data);
    }
  }
  // What the host's run loop calls at the frame rate, and the server's work on what it sent.
  void Tick() {
    frame->timers.front().handler->onTimer();
    XSync(window->GetDisplay(), False);
  }

  qf::Vistrel::Vistrel* plugin;
  testhost::AudioBlock<float> block{kUiFrame, false};
  std::int64_t next = 0;
  std::unique_ptr<vistrel::host::X11HostWindow> host;
  vistrel::host::InterfacePtr<vistrel::host::PlugFrame> frame;
  Steinberg::IPlugView* view = nullptr;
  X11Window* window = nullptr;
};

// Scale index 2 is 100 %, 5 is 150 %, as in EditorFrameEnvelope.
void WindowFrameEditor(benchmark::State& state) {
  EditorInHostWindow editor(static_cast<int>(state.range(0)));
  if (!editor.window) {
    state.SkipWithError("no X display");
    return;
  }
  editor.Play(176400);  // a full history before the clock starts
  editor.Tick();
  for (auto _ : state) {
    state.PauseTiming();
    editor.Play(EditorInHostWindow::kUiFrame);
    state.ResumeTiming();
    editor.Tick();
  }
  IGraphics* g = editor.plugin->GetUI();
  state.counters["pixels"] = g->WindowWidth() * g->WindowHeight();
  state.counters["shared_memory"] = editor.window->UsesSharedMemory();
}
BENCHMARK(WindowFrameEditor)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.f; }

void WindowFrame(benchmark::State& state) {
  Scene scene(ScaleOf(state), true);
  if (!scene.window) {
    state.SkipWithError("no X display");
    return;
  }
  for (auto _ : state) {
    scene.graphics.SetAllControlsDirty();
    scene.window->ProcessEvents();
    scene.window->RunFrame();
    XSync(scene.window->GetDisplay(), False);
  }
}
BENCHMARK(WindowFrame)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void WindowFrameOffscreen(benchmark::State& state) {
  Scene scene(ScaleOf(state), false);
  for (auto _ : state) {
    scene.graphics.SetAllControlsDirty();
    benchmark::DoNotOptimize(scene.graphics.ProcessFrame());
  }
}
BENCHMARK(WindowFrameOffscreen)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

// The put of the whole image with the least frame there is (a plain panel): `shm` through shared memory,
// else through the connection.
void Put(benchmark::State& state, bool shm) {
  IGEditorDelegate delegate;
  IGraphicsLinux graphics(delegate, kW, kH, 60, ScaleOf(state));
  graphics.AttachPanelBackground(COLOR_WHITE);
  vistrel::host::X11HostWindow host(0, 0, graphics.WindowWidth(), graphics.WindowHeight());
  X11Window* window = host.ok() ? graphics.OpenWindow(host.id(), shm) : nullptr;
  if (!window) {
    state.SkipWithError("no X display");
    return;
  }
  graphics.ProcessFrame();
  for (auto _ : state) {
    graphics.SetAllControlsDirty();
    window->ProcessEvents();
    window->RunFrame();
    XSync(window->GetDisplay(), False);
  }
  state.counters["shared_memory"] = window->UsesSharedMemory();
}

void WindowPutSharedMemory(benchmark::State& state) { Put(state, true); }
BENCHMARK(WindowPutSharedMemory)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void WindowPutThroughConnection(benchmark::State& state) { Put(state, false); }
BENCHMARK(WindowPutThroughConnection)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
