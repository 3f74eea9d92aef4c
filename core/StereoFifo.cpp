#include "core/StereoFifo.h"

#include <cassert>
#include <iterator>
#include <stdexcept>

namespace qf::dsp {

namespace {

// The largest ring of 16-byte frames that fits the address space is just under 2^60 frames.
std::uint64_t checkedCapacity(std::uint64_t capacity) {
  if (capacity >= (std::uint64_t{1} << 60)) throw std::length_error("circular_buffer");
  return capacity;
}

}  // namespace

StereoFifo::StereoFifo(std::uint64_t capacity, Frame defaultFrame)
    : history(checkedCapacity(capacity), defaultFrame),
      defaultFrame(defaultFrame),
      queue(makeQueue(capacity)),
      producerToken(queue),
      consumerToken(queue) {}

StereoFifo::Queue StereoFifo::makeQueue(std::uint64_t capacity) {
  // For one explicit producer and no implicit one the queue preallocates
  // (ceil(capacity / 32) - 1) * 2 + 2 blocks of 32 frames. For capacity 0 that count comes out as 0
  // only through unsigned wrap-around inside the queue, so the empty pool is asked for plainly.
  if (capacity == 0) return Queue(0);
  return Queue(capacity, 1, 0);
}

void StereoFifo::resize(std::uint64_t capacity) {
  // Everything that can throw happens before the FIFO changes.
  boost::circular_buffer<Frame> freshHistory(checkedCapacity(capacity), defaultFrame);
  Queue freshQueue = makeQueue(capacity);

  history.swap(freshHistory);
  // The swap moves the old producer into freshQueue, which outlives the old token: the token is released
  // (by the temporary it is swapped into) while its producer still exists, and freshQueue then frees the
  // old blocks with any frames still queued.
  queue.swap(freshQueue);
  producerToken = moodycamel::ProducerToken(queue);
  consumerToken = moodycamel::ConsumerToken(queue);
  pending.store(0);
}

std::uint64_t StereoFifo::drain(std::int32_t viewColumns, std::int32_t samplesPerColumn) {
  assert(samplesPerColumn >= 1);
  this->samplesPerColumn = samplesPerColumn;
  this->viewColumns = viewColumns;
  viewSamples = static_cast<std::int32_t>(std::int64_t{viewColumns} * samplesPerColumn);

  const std::uint64_t n = pending.load(std::memory_order_acquire);
  const std::uint64_t request = n - n % static_cast<std::uint64_t>(samplesPerColumn);
  std::uint64_t moved = 0;
  if (request > 0) {
    moved = queue.try_dequeue_bulk(consumerToken, std::back_inserter(history), request);
    pending.fetch_sub(moved);
  }

  viewStart = static_cast<std::int32_t>(static_cast<std::int64_t>(history.size()) - viewSamples);
  return moved;
}

}  // namespace qf::dsp
