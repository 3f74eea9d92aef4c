#pragma once
// The life-cycle pair every plug-in object answers, beneath both the component and the controller.

#include "platform/vst3/FUnknown.h"

namespace Steinberg {

class IPluginBase : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625>;

  // Prepares the object with the host's context (borrowed); kResultOk or the host drops it. [main thread]
  virtual tresult initialize(FUnknown* context) = 0;
  // Releases everything kept from the host; initialize may follow again. [main thread]
  virtual tresult terminate() = 0;
};

}  // namespace Steinberg
