#pragma once
// The host's context object, handed to initialize.

#include "platform/vst3/FUnknown.h"

namespace Steinberg::Vst {

class IHostApplication : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5>;

  // Writes the host's name into a 128-unit UTF-16 buffer. [main thread]
  virtual tresult getName(String128 name) = 0;
  // Makes a host object of class `cid` answered as `iid`, owned by the caller. [main thread]
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
};

}  // namespace Steinberg::Vst
