#pragma once
// Plays a StereoSignal through a plug-in instance as a host's audio engine does: in blocks of a
// fixed size, looping, either as fast as it goes or paced in real time on an audio thread of its
// own. Every block that comes back is compared, bit for bit, with the block that went in. The
// player owns the instance's processing from start to stop; the instance and the signal are
// borrowed and must outlive it.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "tools/vistrel-host/PluginInstance.h"
#include "tools/vistrel-host/StereoSignal.h"

namespace vistrel::host {

// Where a block's output first differs from its input.
struct SampleDifference {
  std::int64_t frame = 0;  // counted from the first frame the player played
  int channel = 0;
};

// Returns the first frame and channel at which `out` differs from `in` in any bit, if any.
template <class Sample>
std::optional<SampleDifference> firstDifference(const Sample* const* in, const Sample* const* out,
                                                int channels, int frames);

class SignalPlayer {
 public:
  static constexpr int kBlockFrames = 512;

  // Starts processing at the signal's rate, at 32 bits when the signal fits in floats (as hosts
  // mostly run), else at 64; throws HostError when the plug-in refuses. [main thread]
  SignalPlayer(PluginInstance& plugin, const StereoSignal& signal);
  // Stops the audio thread, then processing. [main thread]
  ~SignalPlayer();
  SignalPlayer(const SignalPlayer&) = delete;
  SignalPlayer& operator=(const SignalPlayer&) = delete;

  // Plays `frames` frames from where the signal stands, unpaced, on the caller's thread; calls
  // `progress` (done, frames) now and then. Not while the audio thread runs. [main thread]
  void play(std::int64_t frames, const std::function<void(std::int64_t, std::int64_t)>& progress = {});
  // Starts the audio thread, which loops the signal in real time until stopRealTime. [main thread]
  void startRealTime();
  // Ends the audio thread after its current block. [main thread]
  void stopRealTime();

  // Frames played and compared so far. [any thread]
  std::int64_t framesPlayed() const { return played.load(std::memory_order_acquire); }
  // The first difference found, if any; exact once the audio thread is stopped. [main thread]
  std::optional<SampleDifference> difference() const;
  // The first process call that failed, as the interface names its result (kResultOk if none). [main thread]
  Steinberg::tresult failure() const { return failed.load(std::memory_order_acquire); }
  bool sixtyFourBit() const { return wide; }
  const StereoSignal& signal() const { return source; }

 private:
  template <class Sample>
  struct Buffers {
    std::array<std::vector<Sample>, PluginInstance::kChannels> in, out;
    std::array<Sample*, PluginInstance::kChannels> inPtr{}, outPtr{};
  };
  // Copies the next block of the signal in, processes and compares it. [audio or main thread]
  void playBlock();
  template <class Sample>
  void playBlockOf(Buffers<Sample>& buffers);
  void runRealTime();

  PluginInstance& plugin;
  const StereoSignal& source;
  const bool wide;
  Buffers<float> narrowBuffers;
  Buffers<double> wideBuffers;
  std::size_t position = 0;  // next frame of the signal
  std::atomic<std::int64_t> played{0};
  std::atomic<bool> differs{false};
  SampleDifference firstDiff;  // written once, before `differs` is set
  std::atomic<Steinberg::tresult> failed{Steinberg::kResultOk};
  std::atomic<bool> running{false};
  std::thread audioThread;
};

}  // namespace vistrel::host
