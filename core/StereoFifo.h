#pragma once

// One stereo frame channel from the audio thread to one display: a lock-free queue that the audio
// thread pushes into, a count of the frames pushed and not yet drained, and a history ring of the
// latest frames that the display drains into once per drawn frame and then reads through the view
// fields. The plug-in owns each FIFO for its whole life and never moves it (displays keep pointers).

#include <concurrentqueue.h>

#include <array>
#include <atomic>
#include <boost/circular_buffer.hpp>
#include <cstdint>

namespace qf::dsp {

class StereoFifo {
 public:
  using Frame = std::array<double, 2>;  // {left, right}

  // Builds a full history of `capacity` copies of defaultFrame and a queue preallocated for about twice
  // that; throws std::length_error("circular_buffer") for 2^60 frames or more. [any thread, before sharing]
  StereoFifo(std::uint64_t capacity, Frame defaultFrame);
  StereoFifo(const StereoFifo&) = delete;
  StereoFifo& operator=(const StereoFifo&) = delete;

  // Rebuilds history (all defaultFrame again) and queue for a new capacity, discarding every frame; the
  // same length error as the constructor, which leaves the FIFO as it was.
  // [any thread, while neither push nor drain runs]
  void resize(std::uint64_t capacity);

  // Queues one frame; returns false and drops it when every preallocated block holds undrained frames.
  // Neither allocates, locks nor waits. [audio thread]
  bool push(const Frame& frame) noexcept {
    if (!queue.try_enqueue(producerToken, frame)) return false;
    // Counted only once the frame is in the queue, so a drain never asks for a frame still on its way.
    pending.fetch_add(1, std::memory_order_release);
    return true;
  }

  // Moves the pending frames that fill whole columns into the history in one bulk dequeue, sets the view
  // fields for viewColumns columns of samplesPerColumn (at least 1) frames; returns the frames moved.
  // [main thread]
  std::uint64_t drain(std::int32_t viewColumns, std::int32_t samplesPerColumn);

  // Read by the consumer after drain; the view is history[viewStart + i] for 0 <= i < viewSamples.
  boost::circular_buffer<Frame> history;
  std::atomic<std::uint64_t> pending{0};
  std::int32_t viewColumns = 0;
  std::int32_t viewSamples = 0;
  std::int32_t viewStart = 0;  // negative when the view asks for more frames than the history holds
  Frame defaultFrame;
  std::int32_t samplesPerColumn = 1;

 private:
  using Queue = moodycamel::ConcurrentQueue<Frame>;
  static Queue makeQueue(std::uint64_t capacity);

  Queue queue;
  moodycamel::ProducerToken producerToken;
  moodycamel::ConsumerToken consumerToken;
};

}  // namespace qf::dsp
