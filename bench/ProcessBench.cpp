// The plug-in's whole audio path per block, through the host's process call, beside a bare copy of
// both channels: the least any pass-through can cost.

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/Vistrel.h"
#include "core/VistrelFactory.h"
#include "tests/support/TestHost.h"

namespace {

using namespace Steinberg::Vst;

constexpr int kBlockSize = 512;

void reportPerFrame(benchmark::State& state, int frames) {
  state.SetItemsProcessed(state.iterations() * frames);
  // Seconds per frame, shown with an SI prefix ("15n" is 15 ns).
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class T>
void Process(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  auto* plugin = qf::Vistrel::MakePlug(iplug::InstanceInfo{});
  testhost::startProcessing(*plugin, 48000, kBlockSize, sizeof(T) == 4 ? kSample32 : kSample64);
  testhost::AudioBlock<T> block(frames, false);
  const std::uint64_t drainAt = plugin->meterFifo.history.capacity();
  for (auto _ : state) {
    plugin->process(&block.data);
    benchmark::ClobberMemory();
    // The editor drains the FIFOs as it draws; without that they would fill and frames be dropped.
    if (plugin->meterFifo.pending.load(std::memory_order_relaxed) >= drainAt) {
      state.PauseTiming();
      plugin->meterFifo.drain(1, 1);
      plugin->oscilloscopeFifo.drain(1, 1);
      state.ResumeTiming();
    }
  }
  reportPerFrame(state, frames);
  static_cast<IComponent*>(plugin)->release();
}

template <class T>
void ProcessBaseline(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  testhost::AudioBlock<T> block(frames, false);
  for (auto _ : state) {
    for (int c = 0; c < 2; ++c) {
      std::memcpy(block.outPointers[c], block.inPointers[c], sizeof(T) * static_cast<std::size_t>(frames));
    }
    benchmark::ClobberMemory();
  }
  reportPerFrame(state, frames);
}

void Process32(benchmark::State& state) { Process<float>(state); }
void ProcessBaseline32(benchmark::State& state) { ProcessBaseline<float>(state); }
void Process64(benchmark::State& state) { Process<double>(state); }
void ProcessBaseline64(benchmark::State& state) { ProcessBaseline<double>(state); }

BENCHMARK(Process32)->Arg(64)->Arg(512);
BENCHMARK(ProcessBaseline32)->Arg(64)->Arg(512);
BENCHMARK(Process64)->Arg(64)->Arg(512);
BENCHMARK(ProcessBaseline64)->Arg(64)->Arg(512);

}  // namespace
