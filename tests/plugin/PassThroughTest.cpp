// The audio leaves the plug-in bit for bit as it came, at either sample size, in place or not, and
// process neither allocates nor waits.

#include <gtest/gtest.h>

#include "tests/plugin/PluginFixture.h"
#include "tests/support/CountingNewDelete.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using testhost::AudioBlock;

namespace {

// Each run makes its own plug-in, starts processing, feeds it generated blocks and then checks the
// buffers, meterFifo or the heap count. Nothing here drains meterFifo, so what process leaves
// there is still pending at the check.
constexpr int kBlock = 4096;

template <class T>
void expectBitExact(bool inPlace, int frames) {
  SCOPED_TRACE(testing::Message() << sizeof(T) * 8 << " bit, " << frames << " frames, "
                                  << (inPlace ? "in place" : "separate"));
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 44100, kBlock, sizeof(T) == 4 ? kSample32 : kSample64);
  AudioBlock<T> block(frames, inPlace);
  ASSERT_EQ(plugin->process(&block.data), kResultOk);
  // Compared with a copy taken before the call, as in place both pointers share one buffer.
  // Separate outputs start filled with 7.0, so an unwritten one fails.
  EXPECT_TRUE(block.outputIsInput(0));
  EXPECT_TRUE(block.outputIsInput(1));
  EXPECT_EQ(plugin->meterFifo.pending.load(), static_cast<std::uint64_t>(frames));
}

TEST(PassThrough, AudioLeavesBitExactAtBothSampleSizesInPlaceOrNot) {
  for (bool inPlace : {false, true}) {
    // With 0 frames outputIsInput is true without comparing; that case checks the result code and
    // an empty meterFifo.
    for (int frames : {0, 1, 511, kBlock}) {
      expectBitExact<float>(inPlace, frames);
      expectBitExact<double>(inPlace, frames);
    }
  }
}

TEST(PassThrough, ProcessAllocatesNothing) {
  auto plugin = testhost::makePlugin();
  testhost::startProcessing(*plugin, 48000, 512, kSample64);
  AudioBlock<float> block32(512, false, 1, 2);
  AudioBlock<double> block64(512, true);
  testhost::ParameterChanges toggle;
  toggle.queues.emplace_back(qf::Vistrel::Vistrel::kBypassParamId, std::vector<ParamValue>{0.0});

  // Opened only once the plug-in, blocks and queue exist, so their own allocations are not
  // counted.
  testhost::AllocationCounter counter;
  for (int round = 0; round < 6; ++round) {
    plugin->freeze = round == 4;
    // Overwrites the value in place, without allocating: bypass goes on in round 2 and off in
    // round 3, before the freeze of round 4.
    toggle.queues[0].values[0] = round == 2 ? 1.0 : 0.0;
    block32.data.inputParameterChanges = &toggle;
    plugin->process(&block32.data);
    plugin->process(&block64.data);
  }
  EXPECT_EQ(counter.count(), 0);
  EXPECT_GT(plugin->meterFifo.pending.load(), 0u);
}

}  // namespace
