#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/StereoFifo.h"

namespace {

using qf::dsp::StereoFifo;

struct DrainRecord {
  std::uint64_t moved;
  std::int32_t samplesPerColumn;
  std::size_t firstSeen;  // into the consumer's log of frame numbers
  std::size_t seenCount;  // the newest min(moved, history size) frames, read from the history
};

// The producer numbers its frames and notes which pushes were taken; however the two threads interleave,
// the drains together must deliver exactly the taken frames, in order, in whole columns.
TEST(StereoFifoConcurrency, DrainsEveryAcceptedFrameInOrder) {
  constexpr std::uint64_t capacity = 4096;
  constexpr int total = 1 << 20;
  StereoFifo fifo(capacity, {-1.0, -1.0});

  std::vector<char> accepted(total, 0);
  std::atomic<bool> producerDone{false};
  std::thread producer([&] {
    for (int i = 0; i < total; ++i) {
      accepted[i] = fifo.push({double(i), double(i) + 0.5});
      // Blocks of frames, as from an audio callback, so that most frames get through.
      if (i % 64 == 63) std::this_thread::yield();
    }
    producerDone.store(true, std::memory_order_release);
  });

  const std::int32_t columnSizes[] = {1, 7, 32, 100, 735, 3};
  std::vector<DrainRecord> drains;
  std::vector<double> seen;
  bool channelsMatch = true;
  auto drainOnce = [&](std::int32_t samplesPerColumn) {
    const std::uint64_t moved = fifo.drain(10, samplesPerColumn);
    if (moved == 0) return;
    const std::size_t visible = std::min<std::size_t>(moved, fifo.history.size());
    drains.push_back({moved, samplesPerColumn, seen.size(), visible});
    for (std::size_t k = fifo.history.size() - visible; k < fifo.history.size(); ++k) {
      seen.push_back(fifo.history[k][0]);
      channelsMatch = channelsMatch && fifo.history[k][1] == fifo.history[k][0] + 0.5;
    }
  };
  for (std::size_t round = 0; !producerDone.load(std::memory_order_acquire); ++round) {
    drainOnce(columnSizes[round % std::size(columnSizes)]);
  }
  producer.join();
  drainOnce(1);

  EXPECT_TRUE(channelsMatch);
  EXPECT_EQ(fifo.pending.load(), 0u);

  std::vector<double> taken;
  for (int i = 0; i < total; ++i) {
    if (accepted[i]) taken.push_back(double(i));
  }
  std::size_t next = 0;  // the first taken frame not yet drained
  for (const DrainRecord& drain : drains) {
    ASSERT_EQ(drain.moved % std::uint64_t(drain.samplesPerColumn), 0u);
    ASSERT_LE(next + drain.moved, taken.size());
    const auto expected = taken.begin() + std::ptrdiff_t(next + drain.moved - drain.seenCount);
    ASSERT_TRUE(std::equal(expected, expected + std::ptrdiff_t(drain.seenCount),
                           seen.begin() + std::ptrdiff_t(drain.firstSeen)))
        << "drain after frame " << next;
    next += drain.moved;
  }
  EXPECT_EQ(next, taken.size());
  std::printf("drains %zu taken %zu seen %zu\n", drains.size(), taken.size(), seen.size());
}

}  // namespace
