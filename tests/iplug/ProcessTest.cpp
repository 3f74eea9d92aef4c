// The audio path of the plug-in layer: what ProcessBlock is handed, what reaches the host's
// output buffers, the bypass switch, and that process neither allocates nor locks.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "tests/iplug/RecordingPlugin.h"
#include "tests/support/CountingNewDelete.h"
#include "tests/support/TestHost.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using testhost::AudioBlock;
using testhost::RecordingPlugin;

namespace {

// Sends AudioBlock buffers through a RecordingPlugin's process and compares the output with the
// input and with what the plug-in's hooks recorded. startProcessing comes first in each test,
// since it sets the sample rate, the sample size and the largest block. The `blocks` counter tells
// whether ProcessBlock ran: bypassed and empty calls must leave it unchanged. Parameter changes
// travel in the process data, with or without audio, and the bypass they set lasts into later
// calls.
constexpr int kBlock = 4096;

template <class T>
void expectPassThrough(bool inPlace, int frames) {
  SCOPED_TRACE(testing::Message() << sizeof(T) * 8 << " bit, " << frames << " frames, "
                                  << (inPlace ? "in place" : "separate"));
  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 48000, kBlock, sizeof(T) == 4 ? kSample32 : kSample64);
  AudioBlock<T> block(frames, inPlace);
  ASSERT_EQ(plugin.process(&block.data), kResultOk);
  // A count of 1 at 4096 frames also shows that a block exactly as large as the set-up is not
  // split.
  EXPECT_EQ(plugin.blocks, 1);
  EXPECT_EQ(plugin.lastFrames, frames);
  EXPECT_TRUE(block.outputIsInput(0));
  EXPECT_TRUE(block.outputIsInput(1));
}

TEST(Process, HostSamplesReachTheBlockAndComeBackBitExact) {
  for (bool inPlace : {false, true}) {
    for (int frames : {1, 511, kBlock}) {  // 0 frames: EmptyBlockRunsNoBlockAndTouchesNoAudio
      expectPassThrough<float>(inPlace, frames);
      expectPassThrough<double>(inPlace, frames);
    }
  }
}

TEST(Process, EmptyBlockRunsNoBlockAndTouchesNoAudio) {
  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 48000, kBlock, kSample32);
  AudioBlock<float> block(16, false);
  block.data.numSamples = 0;
  ASSERT_EQ(plugin.process(&block.data), kResultOk);
  EXPECT_EQ(plugin.blocks, 0);
  // 7 is what the output buffer held before the call, so finding it again means that nothing was
  // written.
  EXPECT_EQ(block.out[0][0], 7.0f);

  // Value initialisation leaves zero samples and null bus pointers, so process must not look into
  // the buses here.
  ProcessData parametersOnly{};  // no buses at all
  ASSERT_EQ(plugin.process(&parametersOnly), kResultOk);
}

TEST(Process, MissingInputChannelsReadZerosAndOnlyConnectedOutputsAreWritten) {
  struct Case {
    const char* name;
    int inputChannels;
    int outputChannels;
    bool nullSecondInput;
    int connectedIn;
    int connectedOut;
  };
  const Case cases[] = {
      {"one input", 1, 2, false, 1, 2},
      {"second input pointer null", 2, 2, true, 1, 2},
      {"no input channels", 0, 2, false, 0, 2},
      {"no output channels", 2, 0, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPlugin plugin;
    testhost::startProcessing(plugin, 44100, 256, kSample64);
    AudioBlock<double> block(256, false, c.inputChannels, c.outputChannels);
    // The bus still claims two channels, but a null pointer makes the second one count as
    // unconnected.
    if (c.nullSecondInput) block.inPointers[1] = nullptr;
    ASSERT_EQ(plugin.process(&block.data), kResultOk);
    EXPECT_EQ(plugin.blocks, 1);
    EXPECT_EQ(plugin.connectedIn, c.connectedIn);
    EXPECT_EQ(plugin.connectedOut, c.connectedOut);
    // The recorder reads its second input in every case, so the layer must supply a buffer of
    // zeros where the host gives none. With both inputs connected, the test signal must arrive and
    // the flag is false.
    EXPECT_EQ(plugin.secondInputSilent, c.connectedIn < 2);
    if (c.outputChannels == 0) {
      EXPECT_EQ(block.out[0][0], 7.0);
    } else {
      // Every row that gets here lacks a second input, so zeros must have replaced the 7s.
      EXPECT_EQ(block.out[1], std::vector<double>(256, 0.0));
    }
  }

  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 44100, 256, kSample32);
  AudioBlock<float> block(256, false);
  // Unlike the row with a bus of zero channels, there is no bus structure here at all, and
  // `inputs` must not be dereferenced.
  block.data.numInputs = 0;
  block.data.inputs = nullptr;
  ASSERT_EQ(plugin.process(&block.data), kResultOk);
  EXPECT_EQ(plugin.connectedIn, 0);
  EXPECT_EQ(block.out[0], std::vector<float>(256, 0.0f));
}

TEST(Process, BlockLargerThanTheSetUpArrivesInPiecesIntact) {
  RecordingPlugin plugin;
  // The set-up allows 100 frames, so 250 arrive as 100, 100 and 50: three blocks, the last of 50.
  // The comparison of the output fails if the pointers do not advance between pieces.
  testhost::startProcessing(plugin, 44100, 100, kSample32);
  AudioBlock<float> block(250, false);
  ASSERT_EQ(plugin.process(&block.data), kResultOk);
  EXPECT_EQ(plugin.blocks, 3);
  EXPECT_EQ(plugin.lastFrames, 50);
  EXPECT_TRUE(block.outputIsInput(0));
  EXPECT_TRUE(block.outputIsInput(1));
}

TEST(Process, BypassCopiesThroughWithoutTheBlockAndFollowsTheLastPoint) {
  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 44100, 512, kSample32);
  testhost::ParameterChanges changes;
  // A queue for an unknown parameter must be skipped. The bypass queue after it holds 0.0 and then
  // 1.0, so taking its first point would leave bypass off.
  changes.queues.emplace_back(RecordingPlugin::kBypassParamId + 1, std::vector<ParamValue>{0.0});
  changes.queues.emplace_back(RecordingPlugin::kBypassParamId, std::vector<ParamValue>{0.0, 1.0});

  AudioBlock<float> bypassed(512, false, 1, 2);
  bypassed.data.inputParameterChanges = &changes;
  ASSERT_EQ(plugin.process(&bypassed.data), kResultOk);
  EXPECT_TRUE(plugin.GetBypassed());
  EXPECT_EQ(plugin.getParamNormalized(RecordingPlugin::kBypassParamId), 1.0);
  EXPECT_EQ(plugin.blocks, 0);
  EXPECT_TRUE(bypassed.outputIsInput(0));
  EXPECT_EQ(bypassed.out[1], std::vector<float>(512, 0.0f));  // no input there: silence

  AudioBlock<double> stillBypassed(512, true);  // no changes: the switch stays on
  ASSERT_EQ(plugin.process(&stillBypassed.data), kResultOk);
  EXPECT_EQ(plugin.blocks, 0);
  EXPECT_TRUE(stillBypassed.outputIsInput(0));
  EXPECT_TRUE(stillBypassed.outputIsInput(1));

  // The last point is 0.2, which rounds to off, although the point before it says on.
  changes.queues[1].values = {1.0, 0.2};
  ProcessData flush{};  // a parameter-only call also switches
  flush.inputParameterChanges = &changes;
  ASSERT_EQ(plugin.process(&flush), kResultOk);
  EXPECT_FALSE(plugin.GetBypassed());
  AudioBlock<float> running(512, false);
  ASSERT_EQ(plugin.process(&running.data), kResultOk);
  EXPECT_EQ(plugin.blocks, 1);
}

TEST(Process, ProcessAllocatesNothingAndTakesNoLock) {
  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 48000, 512, kSample64);
  AudioBlock<float> block32(512, false, 1, 2);
  AudioBlock<double> block64(512, true);
  testhost::ParameterChanges on;
  on.queues.emplace_back(RecordingPlugin::kBypassParamId, std::vector<ParamValue>{1.0});
  testhost::ParameterChanges off;
  off.queues.emplace_back(RecordingPlugin::kBypassParamId, std::vector<ParamValue>{0.0});

  // This thread holds the lock while process runs on another, so even a recursive mutex would make
  // process wait.
  std::unique_lock uiLock(plugin.GetUILock());  // held by "the editor" throughout
  auto audio = std::async(std::launch::async, [&] {
    // Created inside the task, after the blocks and queues are built, so that their allocations
    // stay out of the count.
    testhost::AllocationCounter counter;
    for (int round = 0; round < 4; ++round) {
      // Rounds 0 and 2 switch bypass off, 1 and 3 switch it on. The 64-bit block brings no changes
      // and follows the switch just made, so two rounds of two calls give the 4 blocks expected
      // below.
      block32.data.inputParameterChanges = round % 2 ? &on : &off;
      plugin.process(&block32.data);
      block64.data.numSamples = 511 - round;
      plugin.process(&block64.data);
    }
    return counter.count();
  });
  // A lock taken inside process would never be granted: treat a long wait as that failure.
  const std::future_status status = audio.wait_for(std::chrono::seconds(30));
  // Must come before the assertion. If that returned early with the lock still held, the
  // destructor of the std::async future would wait forever for a task that is itself waiting for
  // the lock.
  uiLock.unlock();
  ASSERT_EQ(status, std::future_status::ready) << "process waited for the UI lock";
  EXPECT_EQ(audio.get(), 0);
  EXPECT_EQ(plugin.blocks, 4);  // the rounds with bypass off
}

}  // namespace
