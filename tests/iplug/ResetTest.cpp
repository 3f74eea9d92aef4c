// The sample rate and OnReset: where the hook runs, under which lock, and how a refresh that it asks
// for reaches the main thread.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <thread>

#include "platform/igraphics/IGraphicsLinux.h"
#include "tests/iplug/RecordingPlugin.h"
#include "tests/support/TestHost.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using testhost::RecordingPlugin;

namespace {

tresult setUpAt(RecordingPlugin& plugin, double rate, int32 sampleSize = kSample32) {
  ProcessSetup setup{kRealtime, sampleSize, 512, rate};
  return plugin.setupProcessing(&setup);
}

TEST(Reset, SampleRateIs44100UntilTheHostSetsOne) {
  RecordingPlugin plugin;
  EXPECT_EQ(plugin.GetSampleRate(), 44100.0);
  ASSERT_EQ(setUpAt(plugin, 96000), kResultOk);
  EXPECT_EQ(plugin.GetSampleRate(), 96000.0);
  EXPECT_EQ(plugin.GetBlockSize(), 512);
  ASSERT_EQ(setUpAt(plugin, 1234.5678), kResultOk);  // odd rates are the host's business
  EXPECT_EQ(plugin.GetSampleRate(), 1234.5678);
}

TEST(Reset, SetUpThatCannotBeHonouredIsRefusedAndChangesNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double rate : {0.0, -48000.0, inf, std::nan("")}) {
    RecordingPlugin plugin;
    EXPECT_EQ(setUpAt(plugin, rate), kInvalidArgument) << rate;
    EXPECT_EQ(plugin.GetSampleRate(), 44100.0);
    EXPECT_EQ(plugin.resets, 0);
  }
  RecordingPlugin plugin;
  EXPECT_EQ(setUpAt(plugin, 48000, 2), kResultFalse);
  EXPECT_EQ(plugin.resets, 0);
  EXPECT_EQ(plugin.setupProcessing(nullptr), kInvalidArgument);
}

TEST(Reset, SetUpWhoseResetThrowsKeepsTheRateAndBlockSizeBefore) {
  RecordingPlugin plugin;
  testhost::startProcessing(plugin, 48000, 512, kSample32);
  plugin.onReset = [] { throw std::bad_alloc(); };  // as buffers for an absurd rate would
  ProcessSetup setup{kRealtime, kSample32, 64, 1e12};
  EXPECT_EQ(plugin.setupProcessing(&setup), kOutOfMemory);
  EXPECT_EQ(plugin.GetSampleRate(), 48000.0);
  EXPECT_EQ(plugin.GetBlockSize(), 512);

  // Blocks of the old size still fit the layer's buffers.
  testhost::AudioBlock<float> block(512, false);
  ASSERT_EQ(plugin.process(&block.data), kResultOk);
  EXPECT_EQ(plugin.lastFrames, 512);
  EXPECT_TRUE(block.outputIsInput(0));
  EXPECT_TRUE(block.outputIsInput(1));
}

TEST(Reset, OnResetFollowsEverySetUpAndEveryStopUnderTheUILock) {
  RecordingPlugin plugin;
  bool uiLockHeld = false;
  double rateSeen = 0;
  plugin.onReset = [&] {
    rateSeen = plugin.GetSampleRate();
    std::thread other([&] {
      uiLockHeld = !plugin.GetUILock().try_lock();
      if (!uiLockHeld) plugin.GetUILock().unlock();
    });
    other.join();
  };
  ASSERT_EQ(setUpAt(plugin, 48000), kResultOk);
  EXPECT_EQ(plugin.resets, 1);
  EXPECT_EQ(rateSeen, 48000.0);
  EXPECT_TRUE(uiLockHeld);

  plugin.setActive(true);
  plugin.setProcessing(true);
  EXPECT_EQ(plugin.resets, 1);
  plugin.setProcessing(false);
  EXPECT_EQ(plugin.resets, 2);
}

TEST(Reset, RefreshRequestedElsewhereRunsOnTheNextFrameOnlyWhileOpen) {
  RecordingPlugin plugin;
  plugin.mMakeGraphicsFunc = [&] { return new iplug::igraphics::IGraphicsLinux(plugin, 64, 32); };
  int first = 0;
  int second = 0;

  plugin.RequestUIRefresh([&] { ++first; });  // no editor: nothing to refresh
  plugin.OpenUI();
  plugin.RunPendingUIRefresh();
  EXPECT_EQ(first, 0);

  std::thread host([&] {
    plugin.RequestUIRefresh([&] { ++first; });
    plugin.RequestUIRefresh([&] { ++second; });  // the newer request replaces the older
  });
  host.join();
  EXPECT_EQ(second, 0);  // nothing runs on the requesting thread
  plugin.RunPendingUIRefresh();
  plugin.RunPendingUIRefresh();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  plugin.RequestUIRefresh([&] { ++second; });
  plugin.CloseUI();  // closing drops it: the next opening starts from the current state
  plugin.OpenUI();
  plugin.RunPendingUIRefresh();
  EXPECT_EQ(second, 1);
}

}  // namespace
