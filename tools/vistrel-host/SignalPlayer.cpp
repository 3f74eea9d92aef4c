/*
 * Feeds a looping signal to the plug-in block by block and records the first mismatch and the
 * first failed call. Both play and the audio thread go through playBlock, which advances plain,
 * unlocked fields, so only one of them may run at a time; the running flag keeps them apart. The
 * atomics carry the progress and the findings to other threads.
 */
#include "tools/vistrel-host/SignalPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "tools/vistrel-host/HostError.h"

namespace vistrel::host {

using namespace Steinberg;

// Frames form the outer loop, so the earliest frame wins: with differences at frame 5 of channel 0
// and frame 3 of channel 1, the result is frame 3, channel 1.
template <class Sample>
std::optional<SampleDifference> firstDifference(const Sample* const* in, const Sample* const* out,
                                                int channels, int frames) {
  // Bits, not values: a NaN must come back as the same NaN, and -0 as -0.
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      if (std::memcmp(&in[c][i], &out[c][i], sizeof(Sample)) != 0) return SampleDifference{i, c};
    }
  }
  return std::nullopt;
}

// The template's body is in this source file, so other files can link only the two types
// instantiated here.
template std::optional<SampleDifference> firstDifference<float>(const float* const*, const float* const*, int,
                                                                int);
template std::optional<SampleDifference> firstDifference<double>(const double* const*, const double* const*,
                                                                 int, int);

namespace {

template <class Buffers>
void allocate(Buffers& buffers) {
  for (int c = 0; c < PluginInstance::kChannels; ++c) {
    buffers.in[c].resize(SignalPlayer::kBlockFrames);
    buffers.out[c].resize(SignalPlayer::kBlockFrames);
    // The pointers are taken after the resize and stay valid only while the vectors keep their
    // size.
    buffers.inPtr[c] = buffers.in[c].data();
    buffers.outPtr[c] = buffers.out[c].data();
  }
}

}  // namespace

SignalPlayer::SignalPlayer(PluginInstance& plugin, const StereoSignal& signal)
    : plugin(plugin), source(signal), wide(!signal.fitsInFloat()) {
  // An empty signal would make every block zero frames long and the wrap-around a modulo by zero.
  if (signal.frames() == 0) throw HostError(signal.name + " holds no audio");
  if (wide) {
    allocate(wideBuffers);
  } else {
    allocate(narrowBuffers);
  }
  ProcessConfig config;
  config.sampleRate = signal.sampleRate;
  config.maxBlockSize = kBlockFrames;
  config.sampleSize = wide ? Vst::kSample64 : Vst::kSample32;
  config.processMode = Vst::kRealtime;
  plugin.startProcessing(config);
}

SignalPlayer::~SignalPlayer() {
  // The audio thread must be gone first, since it would otherwise call process on a stopped
  // instance.
  stopRealTime();
  plugin.stopProcessing();
}

template <class Sample>
void SignalPlayer::playBlockOf(Buffers<Sample>& buffers) {
  // A block never straddles the loop point, so a short last block is played as it is.
  const auto frames = static_cast<int>(std::min<std::size_t>(kBlockFrames, source.frames() - position));
  for (int c = 0; c < PluginInstance::kChannels; ++c) {
    const double* from = source.channels[c].data() + position;
    std::transform(from, from + frames, buffers.in[c].begin(),
                   [](double s) { return static_cast<Sample>(s); });
  }
  const tresult result = plugin.process(buffers.inPtr.data(), buffers.outPtr.data(), frames);
  if (result != kResultOk) {
    tresult none = kResultOk;
    // The exchange succeeds only while no failure is stored, so the first one is kept. A failed
    // block is not compared but still counts as played.
    failed.compare_exchange_strong(none, result, std::memory_order_acq_rel);
  } else if (!differs.load(std::memory_order_relaxed)) {
    if (auto diff = firstDifference<Sample>(buffers.inPtr.data(), buffers.outPtr.data(),
                                            PluginInstance::kChannels, frames)) {
      // The played count has not yet been advanced, so it is the block's first frame: frame 7 of a
      // third full block gives 1024 + 7 = 1031.
      firstDiff = {played.load(std::memory_order_relaxed) + diff->frame, diff->channel};
      differs.store(true, std::memory_order_release);
    }
  }
  position = (position + static_cast<std::size_t>(frames)) % source.frames();
  played.fetch_add(frames, std::memory_order_acq_rel);
}

void SignalPlayer::playBlock() {
  if (wide) {
    playBlockOf(wideBuffers);
  } else {
    playBlockOf(narrowBuffers);
  }
}

void SignalPlayer::play(std::int64_t frames,
                        const std::function<void(std::int64_t, std::int64_t)>& progress) {
  if (running.load()) throw HostError("the signal is already playing in real time");
  const std::int64_t start = framesPlayed();
  std::int64_t reported = -1;
  // Only whole blocks are played, so the signal may advance further than asked: 1000 frames can
  // take two blocks of 512, while the progress is capped at 1000.
  while (framesPlayed() - start < frames) {
    playBlock();
    const std::int64_t done = std::min(framesPlayed() - start, frames);
    // About a hundred reports over the whole run are plenty for a progress line.
    if (progress && (done == frames || done - reported >= std::max<std::int64_t>(frames / 100, 1))) {
      progress(done, frames);
      reported = done;
    }
  }
}

void SignalPlayer::startRealTime() {
  // A second start returns here; assigning to a thread that is still joinable would end the
  // program.
  if (running.exchange(true)) return;
  audioThread = std::thread([this] { runRealTime(); });
}

void SignalPlayer::stopRealTime() {
  running.store(false);
  // After the join the caller may read or advance the unlocked fields again. Without a started
  // thread this does nothing.
  if (audioThread.joinable()) audioThread.join();
}

void SignalPlayer::runRealTime() {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  while (running.load(std::memory_order_acquire)) {
    const auto before = framesPlayed();
    playBlock();
    // Each block adds its own duration to the due time, about 10.7 ms for 512 frames at 48000 Hz,
    // so sleeping late does not add up to drift.
    due += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(framesPlayed() - before) / source.sampleRate));
    // A stall (a loaded machine) is not made up for in a rush: the clock starts again from now.
    const auto now = Clock::now();
    if (now - due > std::chrono::milliseconds(100)) due = now;
    std::this_thread::sleep_until(due);
  }
}

std::optional<SampleDifference> SignalPlayer::difference() const {
  // Acquire pairs with the release store made after firstDiff was written, so a true flag
  // guarantees a complete value.
  if (!differs.load(std::memory_order_acquire)) return std::nullopt;
  return firstDiff;
}

}  // namespace vistrel::host
