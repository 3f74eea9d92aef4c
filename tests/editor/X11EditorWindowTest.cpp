// The editor as a user meets it in a host's window: the plug-in's view embedded in a window of the test
// host's, driven by the host's run loop, operated with real pointer input from another connection (a
// second thread plays the user while a menu holds the editor's thread), and read back from the screen.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/BuildSettings.h"
#include "design/Design.h"
#include "platform/igraphics/X11Window.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/LockProbe.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/PlugFrame.h"
#include "tools/vistrel-host/X11HostWindow.h"
// Last: Xlib's macros would clash with the declarations above.
#include "tests/support/X11Input.h"

namespace qf::Vistrel::test {
namespace {

using namespace std::chrono_literals;
using testhost::X11Input;
using vistrel::host::InterfacePtr;
using vistrel::host::PlugFrame;
using vistrel::host::X11HostWindow;

constexpr int kHostX = 40;
constexpr int kHostY = 40;

testing::AssertionResult ScreenNear(std::uint32_t rgb, const IColor& expected, int tolerance) {
  return ColorNear(IColor(255, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), expected, tolerance);
}

class X11Editor : public testing::Test {
 protected:
  void SetUp() override {
    if (!vistrel::host::DisplayAvailable()) GTEST_SKIP() << "no X display";
    auto make = std::move(plugin->mMakeGraphicsFunc);
    plugin->mMakeGraphicsFunc = [this, make] {
      IGraphics* g = make();
      g->SetResourceFolder(resourcesFolder());
      auto recording = std::make_unique<RecordingOpener>();
      opener = recording.get();
      g->SetURLOpener(std::move(recording));
      return g;
    };
    host = std::make_unique<X11HostWindow>(kHostX, kHostY, 832, 464);
    ASSERT_TRUE(host->ok());
    ASSERT_TRUE(input.ok);
    input.MoveTo(5, 5);
    frame = InterfacePtr<PlugFrame>::adopt(new PlugFrame([this](int w, int h) {
      // A host's resizeView may wait for a thread of its own that waits for the UI lock.
      if (testhost::LockIsHeld(plugin->GetUILock())) ++resizesUnderTheUILock;
      host->Resize(w, h);
    }));
    view = plugin->createView("editor");
    ASSERT_NE(view, nullptr);
    view->setFrame(frame.get());
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(host->id()), Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultTrue);
    ASSERT_TRUE(RunUntilShown());
  }
  void TearDown() override {
    if (!view) return;
    view->setFrame(nullptr);
    view->removed();
    view->release();
  }

  IControl* control(ControlTag tag) const { return plugin->editor.getControl(static_cast<int>(tag)); }
  float scale() const { return plugin->GetUI()->GetDrawScale(); }
  // The screen position of a design point of the editor.
  int screenX(float x) const { return kHostX + static_cast<int>(x * scale()); }
  int screenY(float y) const { return kHostY + static_cast<int>(y * scale()); }
  std::uint32_t pixel(float x, float y) {
    XSync(static_cast<IGraphicsLinux*>(plugin->GetUI())->GetWindow()->GetDisplay(), False);
    return host->Pixel(static_cast<int>(x * scale()), static_cast<int>(y * scale()));
  }
  // Runs the host's loop until `done`. A frame of the whole editor takes long in a sanitizer build, so
  // the tests wait for what they expect rather than for a time.
  bool runUntil(const std::function<bool()>& done) { return frame->RunUntil(done, 30s); }
  // Until the editor has drawn its window (the title bar's white right end).
  bool RunUntilShown() {
    return runUntil([&] { return pixel(780.f, 40.f) == 0xFFFFFF; });
  }

  // Clicks at (x, y), where a selector opens its menu, and chooses `item` in the menu as a user would.
  bool choose(float x, float y, int item) {
    std::atomic<bool> done{false};
    bool chosen = false;
    std::thread user([&] {
      X11Input in;
      X11Input::Geometry menu;
      if (in.FindMenu(menu, 30s)) {
        const int top = static_cast<int>(std::lround(4 * scale()));
        const int rowHeight = static_cast<int>(std::lround(22 * scale()));
        in.Click(menu.x + menu.w / 2, menu.y + top + item * rowHeight + rowHeight / 2);
        chosen = in.ExpectMenuGone(30s);
      }
      done = true;
    });
    input.Click(screenX(x), screenY(y));
    runUntil([&] { return done.load(); });
    user.join();
    return chosen;
  }

  testhost::PluginPtr plugin = testhost::makePlugin();
  RecordingOpener* opener = nullptr;
  std::unique_ptr<X11HostWindow> host;
  X11Input input;
  InterfacePtr<PlugFrame> frame;
  Steinberg::IPlugView* view = nullptr;
  int resizesUnderTheUILock = 0;
};

TEST_F(X11Editor, DraggingTheZoomKnobUpRaisesTheGain) {
  const IRECT knob = control(ControlTag::zoomKnob)->GetTargetRECT();
  const double gain = plugin->settings.gain;
  EXPECT_EQ(valueText(control(ControlTag::zoomKnob)), "0.00 dB");
  const std::uint32_t before = pixel(knob.MW(), knob.T + 2.f);
  input.MoveTo(screenX(knob.MW()), screenY(knob.MH()));
  input.Press();
  for (int dy = 4; dy <= 40; dy += 4) {
    input.MoveTo(screenX(knob.MW()), screenY(knob.MH()) - dy);
    frame->RunFor(5ms);
  }
  input.Release();
  EXPECT_TRUE(runUntil([&] { return plugin->settings.gain > gain; }));
  EXPECT_NE(valueText(control(ControlTag::zoomKnob)), "0.00 dB");
  // The arc of the value reaches twelve o'clock.
  EXPECT_TRUE(runUntil([&] { return pixel(knob.MW(), knob.T + 2.f) != before; }));
}

TEST_F(X11Editor, ClickingTheChannelSwitchShowsTheLeftChannel) {
  const IRECT r = control(ControlTag::channelSwitch)->GetTargetRECT();
  input.Click(screenX(r.MW()), screenY(r.MH()));
  EXPECT_TRUE(runUntil([&] { return plugin->settings.channel == Channel::left; }));
  EXPECT_EQ(valueText(control(ControlTag::channelSwitch)), "left");
}

TEST_F(X11Editor, PinkChosenInTheThemeMenuRecoloursTheWindow) {
  const IColor blueHandle = design::theme::blue[static_cast<std::size_t>(design::ColorRole::handleFill)];
  const IColor pinkHandle = design::theme::pink[static_cast<std::size_t>(design::ColorRole::handleFill)];
  EXPECT_TRUE(ScreenNear(pixel(1.f, 24.f), blueHandle, 2));
  EXPECT_TRUE(choose(themeSelectorX, themeSelectorY, 3));
  EXPECT_EQ(plugin->settings.theme, 3);
  EXPECT_TRUE(runUntil([&] { return ScreenNear(pixel(1.f, 24.f), pinkHandle, 2); }));
}

TEST_F(X11Editor, OneHundredFiftyPercentChosenInTheScaleMenuResizesTheHostsWindow) {
  EXPECT_TRUE(choose(scaleSelectorX, scaleSelectorY, 5));
  EXPECT_EQ(plugin->settings.scale, 5);
  ASSERT_FALSE(frame->resizeRequests.empty());
  EXPECT_EQ(frame->resizeRequests.back().getWidth(), 1248);
  EXPECT_EQ(frame->resizeRequests.back().getHeight(), 696);
  EXPECT_EQ(resizesUnderTheUILock, 0);
  int w, h;
  pixel(0.f, 0.f);
  host->ChildSize(w, h);
  EXPECT_EQ(w, 1248);
  EXPECT_EQ(h, 696);
  EXPECT_TRUE(RunUntilShown()) << "drawn again at the new size";
}

TEST_F(X11Editor, TheLogoOpensTheAboutBoxWhoseLinksOpenAndAClickClosesIt) {
  auto click = [&](float x, float y) { input.Click(screenX(x), screenY(y)); };
  // In the meter's bars: their background, until the about box covers them in white.
  const std::uint32_t meter = pixel(230.f, 385.f);
  EXPECT_NE(meter, 0xFFFFFFu);
  click(logoX, logoY);
  EXPECT_TRUE(runUntil([&] { return pixel(230.f, 385.f) == 0xFFFFFF; }));
  click(416.f, 279.f);
  click(416.f, 393.f);
  EXPECT_TRUE(runUntil([&] { return opener->opened.size() == 2; }));
  EXPECT_EQ(opener->opened, (std::vector<std::string>{build::websiteURL, build::donationURL}));
  click(400.f, 350.f);
  EXPECT_TRUE(runUntil([&] { return pixel(230.f, 385.f) == meter; }));
}

TEST_F(X11Editor, AudioThroughThePluginShowsInTheLiveWindow) {
  testhost::startProcessing(*plugin, 48000, 800, Steinberg::Vst::kSample32);
  testhost::AudioBlock<float> block(800, false);
  int phase = 0;
  auto tone = [&] {
    for (int i = 0; i < block.frames; ++i, ++phase) {
      const float v = 0.8f * static_cast<float>(std::sin(phase * 2.0 * 3.141592653589793 * 440.0 / 48000.0));
      block.in[0][static_cast<size_t>(i)] = block.in[1][static_cast<size_t>(i)] = v;
    }
  };
  // Near the newest end of the trace, a little above the centre line.
  const std::uint32_t silent = pixel(820.f, 160.f);
  for (int i = 0; i < 4; ++i) {
    tone();
    plugin->process(&block.data);
  }
  EXPECT_TRUE(runUntil([&] { return pixel(820.f, 160.f) != silent; }));
  EXPECT_EQ(plugin->meterFifo.pending.load(), 0u) << "the frames drain what the audio pushed";
}

}  // namespace
}  // namespace qf::Vistrel::test
