#pragma once
// The audio the demo plays through a plug-in: two channels at one sample rate, held in memory so the
// demo can loop it and compare every block that comes back against what went in. Either the
// built-in test signal or a sound file (a mono file plays on both channels).

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vistrel::host {

struct StereoSignal {
  int sampleRate = 0;
  std::array<std::vector<double>, 2> channels;  // left, right; always of the same length
  int sourceChannels = 2;                       // 1 when a mono file fills both channels
  std::string name;                             // for messages: the file, or "the test signal"

  std::size_t frames() const { return channels[0].size(); }
  // True when every sample survives 32-bit floats, so a host may play it at 32 bits bit for bit.
  bool fitsInFloat() const;
};

// Seconds of the built-in signal: whole periods of both sines, so it loops without a seam.
inline constexpr double kTestSignalSeconds = 4.0;

// The built-in signal: a steady 100 Hz sine on the left; a 300 Hz sine on the right, quieter, with a
// half-second burst at three times its level halfway through. Every sample is a 32-bit float value.
StereoSignal makeTestSignal(int sampleRate = 44100);

// Reads a whole sound file; throws HostError when it cannot be read, is not audio, holds no frames
// or has more than two channels.
StereoSignal readStereoSignal(const std::filesystem::path& path);

}  // namespace vistrel::host
