#pragma once
// Running minimum and maximum of the values it is fed; one per display column, made on the stack. Until it
// has seen a value its minimum lies above its maximum.

#include <limits>

#include "dsp/NumericFunctionObject.h"

namespace qf::dsp {

template <typename T>
class MinMax : public NumericFunctionObject<T, T> {
 public:
  // NaN fails both comparisons, so it leaves both bounds alone. Returns `x`; callers ignore it.
  T operator()(const T& x) override {
    if (x < min) min = x;
    if (x > max) max = x;
    return x;
  }

  T min = std::numeric_limits<T>::max();
  T max = std::numeric_limits<T>::lowest();
};

}  // namespace qf::dsp
