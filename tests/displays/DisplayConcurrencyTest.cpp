// Both displays drawn frame after frame while a producer thread feeds their FIFOs, as the audio thread
// does; the last frame is written as a PNG next to the build tree for people to look at.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "displays/Oscilloscope.h"
#include "displays/SignalMeter.h"
#include "tests/displays/DisplayTestSupport.h"

namespace qf::control::test {
namespace {

StereoFifo::Frame stereoSine(std::int64_t n) {
  const double t = static_cast<double>(n) / kRate;
  return {0.5 * std::sin(2.0 * kPi * 100.0 * t), 0.25 * std::sin(2.0 * kPi * 250.0 * t)};
}

TEST(DisplayConcurrency, DisplaysDrainEveryFrameAProducerThreadPushes) {
  ControlContext ctx(832, 440);
  StereoFifo scopeFifo(176400, {0.0, 0.0});
  StereoFifo meterFifo(11025, {0.0, 0.0});
  auto* scope = ctx.attach(new Oscilloscope<2>(kScopeBounds, &scopeFifo, kInlineStyle, kRate, 4.0, 2.0));
  auto* meter =
      ctx.attach(new SignalMeter<2>(kMeterBounds, -1, &meterFifo, 1, Vistrel::meterStyle, kRate, {"L", "R"}));
  scope->channelMode = 3;
  applyEditorBallistics(*meter);

  // 0.5 s of audio in blocks of 64 frames at about twice the real rate.
  constexpr std::int64_t total = 22050, block = 64;
  std::atomic<bool> done{false};
  std::atomic<std::int64_t> dropped{0};
  std::thread producer([&] {
    for (std::int64_t n = 0; n < total; n += block) {
      for (std::int64_t i = n; i < std::min(n + block, total); ++i) {
        if (!scopeFifo.push(stereoSine(i))) ++dropped;
        if (!meterFifo.push(stereoSine(i))) ++dropped;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(725));
    }
    done = true;
  });
  int frames = 0;
  while (!done) {
    if (++frames == 60) {  // as the mode switch does
      scope->waveformMode = true;
      scope->setDuration(0.2);
    }
    ctx.g().ProcessFrame();
  }
  producer.join();
  ctx.g().ProcessFrame();

  EXPECT_EQ(dropped, 0);
  EXPECT_GT(frames, 10);
  EXPECT_EQ(meterFifo.pending, 0u);
  EXPECT_EQ(meterFifo.history.back(), stereoSine(total - 1));
  EXPECT_LT(scopeFifo.pending, scope->samplesPerColumn);
  const auto newestShown = total - static_cast<std::int64_t>(scopeFifo.pending) - 1;
  EXPECT_EQ(scopeFifo.history.back(), stereoSine(newestShown));
  // The held peaks are the sines' amplitudes, reached from below.
  EXPECT_NEAR(meter->hold[0], 0.5, 0.005);
  EXPECT_LE(meter->hold[0], 0.5);
  EXPECT_NEAR(meter->hold[1], 0.25, 0.0025);

  const char* build = std::getenv("VISTREL_BUILD_DIR");
  EXPECT_TRUE(ctx.g().WritePNG((std::string(build ? build : ".") + "/displays-frame.png").c_str()));
}

}  // namespace
}  // namespace qf::control::test
