#pragma once
// Trapezoidal (zero-delay-feedback) state-variable filter: low-, high- or band-pass from one pair of
// integrator states per channel. The oscilloscope owns one as the band limit of its trigger search and
// zeroes `state` itself before each search.

#include <cmath>
#include <vector>

#include "dsp/Filter.h"

namespace qf::dsp {

template <typename Sample, unsigned Channels>
class StateVariableFilter : public Filter<Sample, Channels> {
 public:
  struct Integrators {
    Sample s1{};
    Sample s2{};
  };

  StateVariableFilter(int mode, int option, double sampleRate, double cutoff, double damping)
      : Filter<Sample, Channels>(mode, option, sampleRate, cutoff), state(Channels), damping(damping) {
    StateVariableFilter::setCutoff(this->cutoff);
  }

  void setCutoff(double fc) override {
    this->cutoff = fc;
    // Keep this grouping and these constants: any other rounds differently and moves the trigger.
    g = std::tan(kPi * this->cutoff / this->sampleRate);
    const double k = damping + damping;
    gPlusK = g + k;
    h = 1.0 / (g * g + (g * k + 1.0));
  }

  Sample process(const Sample& x, unsigned channel) override {
    Integrators& s = state[channel];
    const double hp = (x - s.s1 * gPlusK - s.s2) * h;
    const double bp = g * hp + s.s1;
    const double lp = g * bp + s.s2;
    s.s1 = static_cast<Sample>(g * hp + bp);
    s.s2 = static_cast<Sample>(g * bp + lp);
    switch (this->mode) {
      case 1:
        return static_cast<Sample>(lp);
      case 2:
        return static_cast<Sample>(hp);
      case 3:
        return static_cast<Sample>(bp);
      default:
        return Sample(0.0);
    }
  }

  void setSampleRate(double fs) override {
    this->sampleRate = fs;
    this->setCutoff(this->cutoff);
    for (Integrators& s : state) s = Integrators{};
  }

  std::vector<Integrators> state;
  double g = 0.0;
  double gPlusK = 0.0;
  double h = 0.0;
  double damping;

 private:
  static constexpr double kPi = 3.141592653589793;
};

}  // namespace qf::dsp
