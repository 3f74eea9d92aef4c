#pragma once
// The host's side of the controller: edits made in the editor and requests to re-read the component.

#include "platform/vst3/FUnknown.h"
#include "platform/vst3/IParameterChanges.h"

namespace Steinberg::Vst {

enum RestartFlags : int32 {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
  kKeyswitchChanged = 1 << 10,
  kParamIDMappingChanged = 1 << 11,
};

class IComponentHandler : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6>;

  // Opens a user gesture on a parameter. [main thread]
  virtual tresult beginEdit(ParamID id) = 0;
  // Reports a value the user set, between beginEdit and endEdit. [main thread]
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  // Closes the gesture. [main thread]
  virtual tresult endEdit(ParamID id) = 0;
  // Asks the host to re-read what the flags (RestartFlags) name. [main thread]
  virtual tresult restartComponent(int32 flags) = 0;
};

}  // namespace Steinberg::Vst
