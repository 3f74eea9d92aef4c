#pragma once
// A test signal handed to the plug-in the way its audio path receives it: blocks through ProcessBlock.
// Left a 0.5 sine at 100 Hz, right a 0.3 sine at 331 Hz, at 44.1 kHz.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Vistrel.h"

namespace qf::Vistrel::test {

class SignalFeed {
 public:
  static constexpr double rate = 44100.0;

  // Pushes `frames` frames in blocks of at most 512. [the calling thread plays the audio thread]
  void push(Vistrel& plugin, int frames) {
    while (frames > 0) {
      const int n = frames < blockSize ? frames : blockSize;
      for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(next++) / rate;
        in[0][static_cast<std::size_t>(i)] = 0.5 * std::sin(2.0 * pi * 100.0 * t);
        in[1][static_cast<std::size_t>(i)] = 0.3 * std::sin(2.0 * pi * 331.0 * t);
      }
      iplug::sample* inputs[2] = {in[0].data(), in[1].data()};
      iplug::sample* outputs[2] = {out[0].data(), out[1].data()};
      plugin.ProcessBlock(inputs, outputs, n);
      frames -= n;
    }
  }

 private:
  static constexpr int blockSize = 512;
  static constexpr double pi = 3.141592653589793;
  std::vector<double> in[2] = {std::vector<double>(blockSize), std::vector<double>(blockSize)};
  std::vector<double> out[2] = {std::vector<double>(blockSize), std::vector<double>(blockSize)};
  std::int64_t next = 0;
};

}  // namespace qf::Vistrel::test
