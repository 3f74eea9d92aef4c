/*
 * Checks on one thread how StereoFifo carries frames from its queue into a fixed-size history.
 * Pushed frames wait until drain moves whole columns of them to the end of the history; the same
 * call sets the view fields, even when it moves nothing. Numbered frames let the tests tell from
 * the contents which were kept, dropped or discarded. Further cases cover a full queue, zero
 * capacity, resizing and a capacity too large to build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/StereoFifo.h"

namespace {

using qf::dsp::StereoFifo;
using Frame = StereoFifo::Frame;

constexpr Frame silence{0.0, 0.0};

// The channels get opposite signs, so a swap shows up. Frame 0 compares equal to silence because
// -0.0 == 0.0, so its arrival cannot be seen from its value.
Frame numbered(int i) { return {static_cast<double>(i), -static_cast<double>(i)}; }

// A failed ASSERT leaves only this helper; the calling test goes on.
void pushNumbered(StereoFifo& fifo, int first, int count) {
  for (int i = first; i < first + count; ++i) ASSERT_TRUE(fifo.push(numbered(i))) << "frame " << i;
}

std::vector<Frame> historyOf(const StereoFifo& fifo) { return {fifo.history.begin(), fifo.history.end()}; }

// Stops at the first refused push, so the accepted frames are numbered from 0 to the returned
// count minus 1.
std::uint64_t fillUntilDropped(StereoFifo& fifo) {
  std::uint64_t accepted = 0;
  while (fifo.push(numbered(static_cast<int>(accepted)))) ++accepted;
  return accepted;
}

TEST(StereoFifo, StartsAsFullHistoryOfDefaultFrames) {
  StereoFifo fifo(4, {0.25, -0.5});
  EXPECT_EQ(historyOf(fifo), std::vector<Frame>(4, Frame{0.25, -0.5}));
  EXPECT_EQ(fifo.history.capacity(), 4u);
  EXPECT_EQ(fifo.pending.load(), 0u);
  EXPECT_EQ(fifo.samplesPerColumn, 1);
  EXPECT_EQ(fifo.viewStart, 0);

  EXPECT_EQ(fifo.drain(4, 1), 0u);
  EXPECT_EQ(fifo.viewSamples, 4);
  EXPECT_EQ(fifo.viewStart, 0);
  EXPECT_EQ(historyOf(fifo), std::vector<Frame>(4, Frame{0.25, -0.5}));
}

TEST(StereoFifo, DrainMovesWholeColumnsOnly) {
  StereoFifo fifo(16, silence);
  pushNumbered(fifo, 0, 10);

  // Ten frames make two whole columns of 4, so 8 move and 2 wait. The view is 3 * 4 = 12 samples
  // long and starts at 16 - 12 = 4.
  EXPECT_EQ(fifo.drain(3, 4), 8u);
  EXPECT_EQ(fifo.pending.load(), 2u);
  EXPECT_EQ(fifo.viewColumns, 3);
  EXPECT_EQ(fifo.samplesPerColumn, 4);
  EXPECT_EQ(fifo.viewSamples, 12);
  EXPECT_EQ(fifo.viewStart, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fifo.history[8 + i], numbered(i));

  // The 2 waiting frames and these 2 fill one more column, which pushes the earlier 8 down to
  // start at index 4.
  pushNumbered(fifo, 10, 2);
  EXPECT_EQ(fifo.drain(3, 4), 4u);
  EXPECT_EQ(fifo.pending.load(), 0u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(fifo.history[4 + i], numbered(i));
}

TEST(StereoFifo, ViewStartGoesNegativeWhenTheViewOutgrowsTheHistory) {
  StereoFifo fifo(4, silence);
  fifo.drain(3, 2);
  EXPECT_EQ(fifo.viewSamples, 6);
  EXPECT_EQ(fifo.viewStart, -2);
}

TEST(StereoFifo, DrainingMoreThanTheHistoryKeepsTheLatestFrames) {
  StereoFifo fifo(4, silence);
  pushNumbered(fifo, 0, 10);
  EXPECT_EQ(fifo.drain(4, 1), 10u);
  EXPECT_EQ(historyOf(fifo), (std::vector<Frame>{numbered(6), numbered(7), numbered(8), numbered(9)}));
}

// Blocks of 32 frames, (ceil(capacity / 32) - 1) * 2 + 2 of them: about twice the history.
TEST(StereoFifo, QueueHoldsItsPreallocatedBlocksBeforeDropping) {
  // Capacity 33 rounds up to 2 blocks, which gives (2 - 1) * 2 + 2 = 4 blocks or 128 frames.
  // Capacity 0 gives (0 - 1) * 2 + 2 = 0.
  const struct {
    std::uint64_t capacity;
    std::uint64_t frames;
  } cases[] = {{0, 0}, {1, 64}, {32, 64}, {33, 128}, {11025, 690 * 32}, {176400, 11026 * 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    StereoFifo fifo(c.capacity, silence);
    EXPECT_EQ(fillUntilDropped(fifo), c.frames);
    EXPECT_EQ(fifo.pending.load(), c.frames);
  }
}

TEST(StereoFifo, FullQueueDropsTheNewestFrameAndKeepsTheQueuedOnes) {
  StereoFifo fifo(4, silence);
  pushNumbered(fifo, 0, 64);
  for (int i = 64; i < 70; ++i) EXPECT_FALSE(fifo.push(numbered(i)));
  EXPECT_EQ(fifo.pending.load(), 64u);

  EXPECT_EQ(fifo.drain(4, 1), 64u);
  EXPECT_EQ(historyOf(fifo), (std::vector<Frame>{numbered(60), numbered(61), numbered(62), numbered(63)}));

  // The drained blocks are taken again.
  pushNumbered(fifo, 100, 64);
  EXPECT_FALSE(fifo.push(numbered(164)));
}

TEST(StereoFifo, ZeroCapacityHoldsNothingAndDropsEveryFrame) {
  StereoFifo fifo(0, silence);
  EXPECT_TRUE(fifo.history.empty());
  EXPECT_FALSE(fifo.push(numbered(1)));
  EXPECT_EQ(fifo.pending.load(), 0u);
  EXPECT_EQ(fifo.drain(2, 3), 0u);
  EXPECT_EQ(fifo.viewStart, -6);
}

TEST(StereoFifo, ResizeDiscardsEveryFrameAndKeepsTheView) {
  StereoFifo fifo(4, {1.0, 2.0});
  pushNumbered(fifo, 0, 6);
  fifo.drain(5, 2);
  pushNumbered(fifo, 6, 3);

  fifo.resize(8);
  EXPECT_EQ(historyOf(fifo), std::vector<Frame>(8, Frame{1.0, 2.0}));
  EXPECT_EQ(fifo.pending.load(), 0u);
  EXPECT_EQ(fifo.viewColumns, 5);
  EXPECT_EQ(fifo.samplesPerColumn, 2);
  // Still 4 - 5 * 2 from the drain before the resize: the start is not worked out again for the
  // new history of 8.
  EXPECT_EQ(fifo.viewStart, -6);
  // This would be 3 if the frames pushed before the resize were still queued.
  EXPECT_EQ(fifo.drain(5, 1), 0u);

  // The new queue is built for the new capacity and carries only frames pushed after the rebuild.
  EXPECT_EQ(fillUntilDropped(fifo), 64u);
  EXPECT_EQ(fifo.drain(8, 1), 64u);
  EXPECT_EQ(fifo.history.back(), numbered(63));
}

TEST(StereoFifo, ResizeThroughZeroCapacityAndBack) {
  StereoFifo fifo(64, silence);
  pushNumbered(fifo, 0, 10);
  fifo.resize(0);
  EXPECT_TRUE(fifo.history.empty());
  EXPECT_FALSE(fifo.push(numbered(0)));

  fifo.resize(33);
  EXPECT_EQ(fillUntilDropped(fifo), 128u);
  EXPECT_EQ(fifo.drain(1, 1), 128u);
  // Of frames 0 to 127 the history keeps the last 33, so its oldest is 95.
  EXPECT_EQ(fifo.history.front(), numbered(128 - 33));
}

TEST(StereoFifo, CapacityBeyondTheLargestRingThrows) {
  // At 16 bytes a frame, 2^60 frames need 2^64 bytes, more than a 64-bit size can hold; one frame
  // more would wrap round to a product of only 16.
  for (const std::uint64_t capacity :
       {std::uint64_t{1} << 60, (std::uint64_t{1} << 60) + 1, std::numeric_limits<std::uint64_t>::max()}) {
    SCOPED_TRACE(capacity);
    try {
      StereoFifo fifo(capacity, silence);
      ADD_FAILURE() << "constructor did not throw";
    } catch (const std::length_error& error) {
      EXPECT_STREQ(error.what(), "circular_buffer");
    }

    StereoFifo fifo(4, silence);
    // Left queued across the refused resize, so that the drain below shows the queue survived as
    // well as the history.
    pushNumbered(fifo, 0, 3);
    try {
      fifo.resize(capacity);
      ADD_FAILURE() << "resize did not throw";
    } catch (const std::length_error& error) {
      EXPECT_STREQ(error.what(), "circular_buffer");
    }
    // A refused resize leaves the FIFO working as before.
    EXPECT_EQ(fifo.history.size(), 4u);
    EXPECT_EQ(fifo.drain(1, 1), 3u);
    EXPECT_EQ(fifo.history.back(), numbered(2));
  }
}

}  // namespace
