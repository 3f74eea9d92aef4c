// The whole chain from the host's calls to the open window: audio processed on another thread reaches
// the displays, a state load reaches the next opening, a processing reset reaches the window on the next
// frame of the main thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/Settings.h"
#include "design/EditorConstants.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestHost.h"

namespace qf::Vistrel::test {
namespace {

using testhost::AudioBlock;

constexpr double pi = 3.141592653589793;

// Sets up processing as a host does, from the calling thread.
void setUp(Vistrel& plugin, double rate) {
  testhost::startProcessing(plugin, rate, 512, Steinberg::Vst::kSample32);
}

void stop(Vistrel& plugin) {
  plugin.setProcessing(false);
  plugin.setActive(false);
}

// The summed darkness of the window's pixels in r (design units at scale 1).
double inkIn(EditorWindow& w, const IRECT& r) {
  double sum = 0.0;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y) {
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x) {
      const IColor c = w.g().GetPixel(x, y);
      sum += (765.0 - c.R - c.G - c.B) / 765.0;
    }
  }
  return sum;
}

TEST(EditorChain, AudioFromTheHostsAudioThreadShowsInTheOpenWindow) {
  EditorWindow w;
  setUp(*w.plugin, 44100.0);
  w.open();
  w.frame();
  const IRECT newestEnvelope{700, 100, 832, 250};
  const double silentInk = inkIn(w, newestEnvelope);

  // Two seconds of a 0.5 sine left and a 0.3 sine right, in 512-frame blocks of 32-bit samples, while
  // the main thread draws frames.
  std::atomic<bool> done{false};
  std::thread audio([&] {
    AudioBlock<float> block(512, false);
    std::int64_t n = 0;
    for (int b = 0; b < 172; ++b) {
      for (int i = 0; i < 512; ++i, ++n) {
        const double t = static_cast<double>(n) / 44100.0;
        block.in[0][static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(2.0 * pi * 100.0 * t));
        block.in[1][static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(2.0 * pi * 331.0 * t));
      }
      w.plugin->process(&block.data);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
  });
  while (!done) w.frame();
  audio.join();
  w.frame();

  // The newest 40 columns hold the last 48 ms: several periods of both sines.
  Oscilloscope& scope = w.scope();
  double leftMax = 0.0, rightMin = 0.0;
  for (std::size_t i = scope.rings[0].size() - 40; i < scope.rings[0].size(); ++i) {
    leftMax = std::max(leftMax, scope.rings[0][i].max);
    rightMin = std::min(rightMin, scope.rings[1][i].min);
  }
  EXPECT_NEAR(leftMax, 0.5, 0.01);
  EXPECT_NEAR(rightMin, -0.3, 0.01);
  EXPECT_GT(inkIn(w, newestEnvelope), 20.0 * silentInk + 1000.0) << "the envelope fills the newest columns";

  SignalMeter& meter = w.meter();
  EXPECT_NEAR(meter.hold[0], 0.5, 0.01);
  EXPECT_NEAR(meter.hold[1], 0.3, 0.01);
  // The left bar stands at -6 dB of the -72..+10 dB range: 80 % of its 192 units.
  const IColor bar = role(themes[0], design::ColorRole::accentDark);
  const IColor background = role(themes[0], design::ColorRole::meterBackground);
  EXPECT_TRUE(ColorNear(w.at(200.f, 385.f), bar, 2));
  EXPECT_TRUE(ColorNear(w.at(240.f, 385.f), background, 2));
  stop(*w.plugin);
}

TEST(EditorChain, AStateLoadedThroughThePluginShowsAtTheNextOpening) {
  EditorWindow w;
  w.open();
  Settings loaded;
  loaded.mode = Mode::waveform;
  loaded.gain = 1.0;
  loaded.channel = Channel::right;
  loaded.waveformModeDuration = 0.0;
  loaded.theme = 2;
  loaded.scale = 0;
  std::vector<std::uint8_t> bytes = serializeSettings(loaded);
  bytes.insert(bytes.end(), {0, 0, 0, 0});  // the bypass word
  testhost::MemoryStream stream(bytes);
  std::thread host([&] { EXPECT_EQ(w.plugin->setState(&stream), Steinberg::kResultOk); });
  host.join();
  EXPECT_EQ(w.settings(), loaded);

  w.frame();
  EXPECT_EQ(w.text(ControlTag::zoomKnob), "0.00 dB") << "an open window keeps what it shows";
  w.close();

  IGraphics& g = w.open();
  EXPECT_EQ(w.text(ControlTag::zoomKnob), "40.00 dB");
  EXPECT_EQ(w.text(ControlTag::modeSwitch), "waveform");
  EXPECT_EQ(w.text(ControlTag::durationKnob), "0.038 s");
  EXPECT_EQ(w.text(ControlTag::channelSwitch), "right");
  EXPECT_EQ(static_cast<control::ControlBase*>(w.control(ControlTag::titleBar))->getStyle().colors,
            themes[2]);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.7f);
  EXPECT_EQ(w.settings(), loaded);
}

TEST(EditorChain, AResetWhileOpenRefreshesTheWindowOnTheNextFrame) {
  EditorWindow w;
  setUp(*w.plugin, 44100.0);
  w.open();
  std::thread host([&] {
    stop(*w.plugin);
    setUp(*w.plugin, 48000.0);
  });
  host.join();
  EXPECT_EQ(w.plugin->oscilloscopeFifo.history.size(), 192000u);
  EXPECT_EQ(w.scope().sampleRate, 44100.0) << "nothing of the window changes on the host's thread";
  EXPECT_EQ(w.text(ControlTag::durationKnob), "2.000 s");

  w.frame();
  EXPECT_EQ(w.scope().sampleRate, 48000.0);
  EXPECT_EQ(w.scope().samplesPerColumn.load(), 57u);
  EXPECT_EQ(w.text(ControlTag::durationKnob), "1.976 s");
  EXPECT_EQ(w.meter().sampleRate, 48000.0);
  EXPECT_DOUBLE_EQ(w.meter().riseCoef, std::pow(10.0, 1100.0 / 48000.0 * 0.05));
  EXPECT_EQ(w.meter().holdSamples, 36000u) << "the restore after the rate change holds for 0.75 s";
  stop(*w.plugin);
}

}  // namespace
}  // namespace qf::Vistrel::test
