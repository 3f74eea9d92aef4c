#pragma once
// The host's run loop on Linux: the view's timers and file-descriptor callbacks, all on the host's
// user-interface thread.

#include "platform/vst3/FUnknown.h"

namespace Steinberg::Linux {

using TimerInterval = uint64;  // milliseconds
using FileDescriptor = int;

class IEventHandler : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983>;

  // The registered descriptor is readable. [main thread]
  virtual void onFDIsSet(FileDescriptor fd) = 0;
};

class ITimerHandler : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9>;

  // The registered timer fired. [main thread]
  virtual void onTimer() = 0;
};

class IRunLoop : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389>;

  // Calls handler->onFDIsSet whenever fd is readable. [main thread]
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  // Stops those calls. [main thread]
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  // Calls handler->onTimer every `milliseconds` until unregistered. [main thread]
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  // Stops the timer. [main thread]
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

}  // namespace Steinberg::Linux
