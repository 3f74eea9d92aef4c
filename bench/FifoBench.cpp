// The audio thread's cost per captured frame, against a plain store of the frame, and the display's
// cost of draining one UI frame's worth of audio (735 frames at 44.1 kHz and 60 frames a second),
// against appending the same frames to a ring.

#include <benchmark/benchmark.h>

#include <boost/circular_buffer.hpp>
#include <cstdint>
#include <vector>

#include "core/StereoFifo.h"

namespace {

using qf::dsp::StereoFifo;

constexpr std::uint64_t oscilloscopeCapacity = 176400;  // 4 s at 44.1 kHz
constexpr int pushesPerDrain = 8192;
constexpr int uiFrame = 735;

// One iteration is one frame; the queue is emptied, off the clock, before it fills.
void FifoPush(benchmark::State& state) {
  StereoFifo fifo(oscilloscopeCapacity, {0.0, 0.0});
  StereoFifo::Frame frame{0.25, -0.25};
  int sinceDrain = 0;
  std::int64_t dropped = 0;
  for (auto _ : state) {
    dropped += fifo.push(frame) ? 0 : 1;
    frame[0] += 1.0;
    if (++sinceDrain == pushesPerDrain) {
      state.PauseTiming();
      fifo.drain(1, 1);
      sinceDrain = 0;
      state.ResumeTiming();
    }
  }
  if (dropped != 0) state.SkipWithError("frames were dropped");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FifoPush);

void FifoPushBaseline(benchmark::State& state) {
  std::vector<StereoFifo::Frame> frames(pushesPerDrain);
  StereoFifo::Frame frame{0.25, -0.25};
  int next = 0;
  for (auto _ : state) {
    frames[next] = frame;
    benchmark::ClobberMemory();
    frame[0] += 1.0;
    if (++next == pushesPerDrain) {
      state.PauseTiming();
      benchmark::DoNotOptimize(frames.data());
      next = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FifoPushBaseline);

// Argument: frames per column (1 for the meter, 105 for an oscilloscope showing 7 columns per UI frame).
void FifoDrain735(benchmark::State& state) {
  const auto samplesPerColumn = static_cast<std::int32_t>(state.range(0));
  StereoFifo fifo(oscilloscopeCapacity, {0.0, 0.0});
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < uiFrame; ++i) fifo.push({double(i), -double(i)});
    state.ResumeTiming();
    benchmark::DoNotOptimize(fifo.drain(832, samplesPerColumn));
  }
  state.SetItemsProcessed(state.iterations() * uiFrame);
}
BENCHMARK(FifoDrain735)->Arg(1)->Arg(105);

void FifoDrain735Baseline(benchmark::State& state) {
  boost::circular_buffer<StereoFifo::Frame> history(oscilloscopeCapacity, StereoFifo::Frame{0.0, 0.0});
  std::vector<StereoFifo::Frame> frames(uiFrame);
  for (int i = 0; i < uiFrame; ++i) frames[i] = {double(i), -double(i)};
  for (auto _ : state) {
    state.PauseTiming();  // the same clock handling as the drain case
    state.ResumeTiming();
    for (const auto& frame : frames) history.push_back(frame);
    benchmark::DoNotOptimize(history.back());
  }
  state.SetItemsProcessed(state.iterations() * uiFrame);
}
BENCHMARK(FifoDrain735Baseline);

}  // namespace
