#pragma once
// The controller: parameters as the host sees them, the controller's own state and the editor view.
// Its state pair sits in other slots and means something else than the component's; one C++ class
// implementing both would fill all four slots with one function if the names matched, so the
// controller's pair is named setControllerState / getControllerState here (slots are what count).

#include "platform/vst3/IBStream.h"
#include "platform/vst3/IComponentHandler.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/IPluginBase.h"

namespace Steinberg {
class IPlugView;
}

namespace Steinberg::Vst {

using UnitID = int32;
inline constexpr UnitID kRootUnitId = 0;
inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;

struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount;  // 0 continuous, n: n + 1 discrete values
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

namespace ViewType {
inline constexpr const char* kEditor = "editor";
}

class IEditController : public IPluginBase {
 public:
  static constexpr const TUID& iid = uidFromWords<0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E>;

  // Receives the component's own chunk so the parameters can follow it. [main thread]
  virtual tresult setComponentState(IBStream* state) = 0;
  // Loads the controller-only chunk. [main thread]
  virtual tresult setControllerState(IBStream* state) = 0;
  // Writes the controller-only chunk. [main thread]
  virtual tresult getControllerState(IBStream* state) = 0;
  // Returns the number of parameters. [main thread]
  virtual int32 getParameterCount() = 0;
  // Fills the description of parameter `paramIndex`; kResultFalse for a bad index. [main thread]
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
  // Writes the text of a normalised value into a 128-unit UTF-16 buffer. [main thread]
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, TChar* string) = 0;
  // Parses a text into a normalised value. [main thread]
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) = 0;
  // Returns the plain value of a normalised one. [main thread]
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  // Returns the normalised value of a plain one. [main thread]
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  // Returns the parameter's current normalised value. [main thread]
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  // Takes a value the host set (not echoed back to the host). [main thread]
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  // Takes the host's handler (may be null). [main thread]
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  // Returns a new view owned by the caller for name "editor", else null. [main thread]
  virtual IPlugView* createView(FIDString name) = 0;
};

}  // namespace Steinberg::Vst
