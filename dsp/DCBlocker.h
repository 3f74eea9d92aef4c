#pragma once
// One-pole DC blocker (a high-pass whose pole sits just inside the unit circle). The oscilloscope owns
// one to centre the band-limited signal before its zero-crossing test and zeroes `x1` and `y1` itself
// before each search.

#include <vector>

#include "dsp/Filter.h"

namespace qf::dsp {

template <typename Sample, unsigned Channels>
class DCBlocker : public Filter<Sample, Channels> {
 public:
  DCBlocker(int mode, int option, double sampleRate, double cutoff)
      : Filter<Sample, Channels>(mode, option, sampleRate, cutoff), x1(Channels), y1(Channels) {
    DCBlocker::setCutoff(this->cutoff);
  }

  void setCutoff(double fc) override {
    this->cutoff = fc;
    pole = 1.0 - (this->cutoff * kTwoPi) / this->sampleRate;
  }

  // Always the high-pass output: `mode` is not consulted.
  Sample process(const Sample& x, unsigned channel) override {
    const Sample y = static_cast<Sample>((x - x1[channel]) + pole * y1[channel]);
    x1[channel] = x;
    y1[channel] = y;
    return y;
  }

  void setSampleRate(double fs) override {
    this->sampleRate = fs;
    this->setCutoff(this->cutoff);
    for (Sample& v : x1) v = Sample{};
    for (Sample& v : y1) v = Sample{};
  }

  std::vector<Sample> x1;  // previous input per channel
  std::vector<Sample> y1;  // previous output per channel
  double pole = 0.0;

 private:
  static constexpr double kTwoPi = 6.283185307179586;
};

}  // namespace qf::dsp
