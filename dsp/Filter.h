#pragma once
// Common ground of the oscilloscope's filters: the response selector, the rate and the cut-off that the
// coefficients are rebuilt from. Filters are held by value inside their owner; the destructor is
// protected and not virtual because nothing is ever deleted through this base. One thread at a time
// uses a filter (the oscilloscope's, on the main thread); nothing here allocates after construction.

namespace qf::dsp {

template <typename Sample, unsigned Channels>
class Filter {
 public:
  // Stores `fc` and rebuilds the coefficients from it and the current rate; the state is kept.
  virtual void setCutoff(double fc) = 0;
  // Runs one sample through the state of `channel` (below Channels, unchecked) and returns the output.
  virtual Sample process(const Sample& x, unsigned channel) = 0;
  // Stores `fs`, rebuilds the coefficients for the stored cut-off and returns every channel to rest.
  virtual void setSampleRate(double fs) = 0;
  virtual void setOption(int value) { option = value; }

  int mode;    // 1 low-pass, 2 high-pass, 3 band-pass
  int option;  // kept for the caller; no response depends on it
  double sampleRate;
  double cutoff;

 protected:
  Filter(int mode, int option, double sampleRate, double cutoff)
      : mode(mode), option(option), sampleRate(sampleRate), cutoff(cutoff) {}
  Filter(const Filter&) = default;
  Filter& operator=(const Filter&) = default;
  ~Filter() = default;
};

}  // namespace qf::dsp
