// Counts the heap allocations made while a counter is open. The linker routes this program's calls of
// malloc (which the lock-free queue calls directly) and of operator new through the __wrap_ functions
// below (-Wl,--wrap=..., set for this test program); outside an open counter they pass straight on.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/StereoFifo.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> newCalls{0};
std::atomic<int> mallocCalls{0};

class AllocationCounter {
 public:
  AllocationCounter() {
    newCalls = 0;
    mallocCalls = 0;
    counting = true;
  }
  ~AllocationCounter() { counting = false; }
  int news() const { return newCalls; }
  int mallocs() const { return mallocCalls; }
};

}  // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real__Znwm(std::size_t size);  // operator new(std::size_t)
void* __real__Znam(std::size_t size);  // operator new[](std::size_t)

void* __wrap_malloc(std::size_t size) {
  if (counting) ++mallocCalls;
  return __real_malloc(size);
}
void* __wrap__Znwm(std::size_t size) {
  if (counting) ++newCalls;
  return __real__Znwm(size);
}
void* __wrap__Znam(std::size_t size) {
  if (counting) ++newCalls;
  return __real__Znam(size);
}
}

namespace {

using qf::dsp::StereoFifo;

// Shows that both routes are watched, so that the zero below means something.
TEST(StereoFifoAllocation, CounterSeesTheFifosOwnAllocations) {
  AllocationCounter counter;
  StereoFifo fifo(64, {0.0, 0.0});
  EXPECT_GT(counter.news(), 0);     // the history ring
  EXPECT_GT(counter.mallocs(), 0);  // the queue's blocks and producer
}

TEST(StereoFifoAllocation, PushAndDrainNeverAllocate) {
  StereoFifo fifo(100, {0.0, 0.0});
  int accepted[3] = {};
  std::uint64_t drained[3] = {};
  int news = 0;
  int mallocs = 0;
  {
    AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 300; ++i) accepted[round] += fifo.push({double(i), double(-i)}) ? 1 : 0;
      drained[round] = fifo.drain(10, 7);
      drained[round] += fifo.drain(10, 1);
    }
    news = counter.news();
    mallocs = counter.mallocs();
  }
  EXPECT_EQ(news, 0);
  EXPECT_EQ(mallocs, 0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(accepted[round], 256);  // the rest met a full queue
    EXPECT_EQ(drained[round], 256u);
  }
}

}  // namespace
