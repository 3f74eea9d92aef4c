// Counts the operator new calls made while a counter is open: this file replaces the global operator
// new and delete for the whole test program; outside an open counter they only pass through to malloc.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "displays/Oscilloscope.h"
#include "displays/SignalMeter.h"
#include "tests/displays/DisplayTestSupport.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> newCalls{0};

void* countedNew(std::size_t size) {
  if (counting) ++newCalls;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

class AllocationCounter {
 public:
  AllocationCounter() {
    newCalls = 0;
    counting = true;
  }
  ~AllocationCounter() { counting = false; }
  int news() const { return newCalls; }
};

}  // namespace

void* operator new(std::size_t size) { return countedNew(size); }
void* operator new[](std::size_t size) { return countedNew(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace qf::control::test {
namespace {

// Shows that the replacement is the one in use, so that the zeros below mean something.
TEST(DisplayAllocation, CounterSeesAnAllocation) {
  static void* volatile sink;
  AllocationCounter counter;
  sink = ::operator new(16);
  ::operator delete(sink);
  EXPECT_EQ(counter.news(), 1);
}

// Each case is a steady frame of 735 new frames (one 60th of a second at 44.1 kHz), after a few
// frames that let the context settle.
TEST(DisplayAllocation, OscilloscopeFrameAllocatesNothing) {
  const struct {
    const char* name;
    bool waveform;
    bool frozen;
    double duration;
  } cases[] = {{"live envelope", false, false, 2.0},
               {"live waveform", true, false, 0.5},
               {"frozen waveform", true, true, 0.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext ctx(832, 320);
    StereoFifo fifo(176400, {0.0, 0.0});
    auto* scope = ctx.attach(new Oscilloscope<2>(kScopeBounds, &fifo, kInlineStyle, kRate, 4.0, c.duration));
    scope->channelMode = 3;
    scope->waveformMode = c.waveform;
    scope->frozen = c.frozen;
    scope->setDuration(c.duration);
    const auto sine = leftSine(100.0, 0.5);
    std::int64_t pushed = 0;
    for (int f = 0; f < 4; ++f, pushed += 735) {
      pushFrames(fifo, pushed, 735, sine);
      ctx.g().ProcessFrame();
    }
    pushFrames(fifo, pushed, 735, sine);
    scope->SetDirty(false);

    AllocationCounter counter;
    scope->Draw(ctx.g());
    EXPECT_EQ(counter.news(), 0);
  }
}

TEST(DisplayAllocation, MeterFrameAllocatesNothing) {
  ControlContext ctx(320, 440);
  StereoFifo fifo(11025, {0.0, 0.0});
  auto* meter =
      ctx.attach(new SignalMeter<2>(kMeterBounds, -1, &fifo, 1, Vistrel::meterStyle, kRate, {"L", "R"}));
  applyEditorBallistics(*meter);
  const auto sine = leftSine(100.0, 0.5);
  for (int f = 0; f < 4; ++f) {
    pushFrames(fifo, f * 735, 735, sine);
    ctx.g().ProcessFrame();
  }
  pushFrames(fifo, 4 * 735, 735, sine);
  ASSERT_GT(meter->hold[0], 0.1) << "the readout shows a number, not -Inf";

  AllocationCounter counter;
  meter->Draw(ctx.g());
  EXPECT_EQ(counter.news(), 0);
}

}  // namespace
}  // namespace qf::control::test
