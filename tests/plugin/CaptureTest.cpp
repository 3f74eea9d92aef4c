// What only the plug-in sees of the audio: every input frame, in order, in both FIFOs, unless frozen
// or bypassed, and FIFOs sized from the host's sample rate.

#include <gtest/gtest.h>

#include "tests/plugin/PluginFixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using qf::dsp::StereoFifo;
using testhost::AudioBlock;

namespace {

// Drains every pending frame and returns the newest `count` frames of the history, oldest first.
std::vector<StereoFifo::Frame> newestFrames(StereoFifo& fifo, std::size_t count) {
  fifo.drain(1, 1);
  // The newest frame is at the history's end, so the last count frames come out in the order they
  // were captured. The count must not exceed what the history holds.
  return {fifo.history.end() - static_cast<std::ptrdiff_t>(count), fifo.history.end()};
}

TEST(Capture, FifosHoldFourSecondsAndAQuarterSecondOfTheRate) {
  auto plugin = testhost::makePlugin();
  // Before any set-up the sizes are those of 44100 Hz: 4 × 44100 = 176400 frames and 44100 / 4 =
  // 11025.
  EXPECT_EQ(plugin->oscilloscopeFifo.history.capacity(), 176400u);
  EXPECT_EQ(plugin->meterFifo.history.capacity(), 11025u);
  struct Case {
    double rate;
    std::size_t oscilloscope;
    std::size_t meter;
  };
  // The quarter second is rounded down: 22050 / 4 = 5512.5 gives 5512.
  for (const Case& c : {Case{22050, 88200, 5512}, Case{44100, 176400, 11025}, Case{48000, 192000, 12000},
                        Case{96000, 384000, 24000}}) {
    testhost::startProcessing(*plugin, c.rate, 512, kSample32);
    EXPECT_EQ(plugin->oscilloscopeFifo.history.capacity(), c.oscilloscope) << c.rate;
    EXPECT_EQ(plugin->meterFifo.history.capacity(), c.meter) << c.rate;
    // Each rate is set up with processing stopped, so the FIFOs are sized anew every time.
    plugin->setProcessing(false);
  }
}

TEST(Capture, EveryFrameReachesBothFifosInOrderAndResetEmptiesThem) {
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 48000, 512, kSample64);
  AudioBlock<double> first(512, false);
  AudioBlock<double> second(300, true);
  ASSERT_EQ(plugin->process(&first.data), kResultOk);
  ASSERT_EQ(plugin->process(&second.data), kResultOk);

  for (StereoFifo* fifo : {&plugin->oscilloscopeFifo, &plugin->meterFifo}) {
    // 512 + 300 frames, checked before newestFrames drains them.
    ASSERT_EQ(fifo->pending.load(), 812u);
    const auto frames = newestFrames(*fifo, 812);
    for (int i = 0; i < 812; ++i) {
      const AudioBlock<double>& block = i < 512 ? first : second;
      // Frame 600, for example, is frame 600 - 512 = 88 of the second block.
      const auto at = static_cast<std::size_t>(i < 512 ? i : i - 512);
      ASSERT_EQ(frames[static_cast<std::size_t>(i)],
                (StereoFifo::Frame{block.original[0][at], block.original[1][at]}))
          << i;
    }
  }

  // Leaves 512 frames pending, so that the stop has something to discard.
  ASSERT_EQ(plugin->process(&first.data), kResultOk);
  plugin->setProcessing(false);  // a stop rebuilds both FIFOs empty
  for (StereoFifo* fifo : {&plugin->oscilloscopeFifo, &plugin->meterFifo}) {
    EXPECT_EQ(fifo->pending.load(), 0u);
    EXPECT_EQ(newestFrames(*fifo, 1)[0], (StereoFifo::Frame{0.0, 0.0}));
  }
}

TEST(Capture, WithOneInputConnectedTheSecondValueOfEveryFrameIsZero) {
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 44100, 256, kSample32);
  // One input channel and two outputs: the first output repeats the input and the second, with no
  // input of its own, has to be silent.
  AudioBlock<float> block(256, false, 1, 2);
  ASSERT_EQ(plugin->process(&block.data), kResultOk);
  const auto frames = newestFrames(plugin->meterFifo, 256);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Frames hold doubles. Widening a float is exact, so the comparison needs no tolerance.
    ASSERT_EQ(frames[i][0], static_cast<double>(block.original[0][i])) << i;
    ASSERT_EQ(frames[i][1], 0.0) << i;
  }
  EXPECT_TRUE(block.outputIsInput(0));
  EXPECT_EQ(block.out[1], std::vector<float>(256, 0.0f));
}

TEST(Capture, FramesAreCapturedEvenWithNoOutputConnected) {
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 44100, 64, kSample64);
  // Two inputs and no output, so capture cannot depend on having somewhere to write the audio.
  AudioBlock<double> block(64, false, 2, 0);
  ASSERT_EQ(plugin->process(&block.data), kResultOk);
  EXPECT_EQ(plugin->meterFifo.pending.load(), 64u);
  EXPECT_EQ(block.out[0][0], 7.0);  // untouched
}

TEST(Capture, FreezeAndBypassStopCaptureWhileAudioStillPasses) {
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 44100, 512, kSample32);

  plugin->freeze = true;
  AudioBlock<float> frozen(512, false);
  ASSERT_EQ(plugin->process(&frozen.data), kResultOk);
  // Audio has to pass unchanged in both cases; only the capture stops.
  EXPECT_TRUE(frozen.outputIsInput(0) && frozen.outputIsInput(1));
  EXPECT_EQ(plugin->oscilloscopeFifo.pending.load(), 0u);
  EXPECT_EQ(plugin->meterFifo.pending.load(), 0u);

  // Switched off again so that bypass alone can account for the empty FIFOs below.
  plugin->freeze = false;
  testhost::ParameterChanges bypassOn;
  // Bypass arrives as a parameter change with the block itself and holds for that block already:
  // none of its 512 frames is captured.
  bypassOn.queues.emplace_back(qf::Vistrel::Vistrel::kBypassParamId, std::vector<ParamValue>{1.0});
  AudioBlock<float> bypassed(512, true);
  bypassed.data.inputParameterChanges = &bypassOn;
  ASSERT_EQ(plugin->process(&bypassed.data), kResultOk);
  EXPECT_TRUE(bypassed.outputIsInput(0) && bypassed.outputIsInput(1));
  EXPECT_EQ(plugin->oscilloscopeFifo.pending.load(), 0u);
  EXPECT_EQ(plugin->meterFifo.pending.load(), 0u);
}

}  // namespace
