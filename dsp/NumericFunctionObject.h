#pragma once
// A one-operation function object that per-sample helpers accept by reference, so a column walk can feed
// any accumulator without knowing its type. Objects are never deleted through this base.

namespace qf::dsp {

template <typename Argument, typename Result>
class NumericFunctionObject {
 public:
  virtual Result operator()(const Argument& x) = 0;

 protected:
  NumericFunctionObject() = default;
  NumericFunctionObject(const NumericFunctionObject&) = default;
  NumericFunctionObject& operator=(const NumericFunctionObject&) = default;
  ~NumericFunctionObject() = default;
};

}  // namespace qf::dsp
