#pragma once
// The root of every VST3 interface: identity and a reference count shared by all of an object's
// interfaces. Declarations carry no destructor and no data, so their vtables match the hosts'.

#include "platform/vst3/Types.h"

namespace Steinberg {

class FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x00000000, 0x00000000, 0xC0000000, 0x00000046>;

  // On success stores the interface in *obj with one more reference and returns kResultOk; else
  // stores null and returns kNoInterface. [any thread]
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  // Adds a reference; returns the new count. [any thread]
  virtual uint32 addRef() = 0;
  // Drops a reference, destroying the object at zero; returns the new count. [any thread]
  virtual uint32 release() = 0;
};

}  // namespace Steinberg
