#pragma once
// The host's parameter changes for one block: one queue of timed points per changed parameter.

#include "platform/vst3/FUnknown.h"

namespace Steinberg::Vst {

using ParamID = uint32;
using ParamValue = double;  // normalised 0..1

class IParamValueQueue : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA>;

  // Returns the parameter this queue changes. [audio thread]
  virtual ParamID getParameterId() = 0;
  // Returns the number of points in the block. [audio thread]
  virtual int32 getPointCount() = 0;
  // Reads point `index`; kResultFalse for a bad index. [audio thread]
  virtual tresult getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
  // Appends a point; stores its index. [audio thread]
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D>;

  // Returns the number of queues (parameters changed in this block). [audio thread]
  virtual int32 getParameterCount() = 0;
  // Returns queue `index`, borrowed for this process call (no reference added). [audio thread]
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  // Adds a queue for *id (passed by address), storing its index; borrowed as above. [audio thread]
  virtual IParamValueQueue* addParameterData(const ParamID* id, int32* index) = 0;
};

}  // namespace Steinberg::Vst
