#pragma once
// The base of every object the host hands to a plug-in: one interface and FUnknown, one reference
// count, destroyed at the last release. Made with makeHostObject, so the host's own reference is an
// InterfacePtr like any other, and a plug-in that keeps one keeps the object alive.

#include <utility>

#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/RefCount.h"
#include "tools/vistrel-host/InterfacePtr.h"

namespace vistrel::host {

template <class Interface>
class HostObject : public Interface {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    return Steinberg::queryInterfaceOf<Steinberg::Expose<Steinberg::FUnknown, Interface>,
                                       Steinberg::Expose<Interface>>(this, iid, obj);
  }
  Steinberg::uint32 addRef() override { return refs.addRef(); }
  Steinberg::uint32 release() override {
    const Steinberg::uint32 left = refs.release();
    if (left == 0) delete this;
    return left;
  }

  // Returns the references held now, the host's included; lets tests see what a plug-in kept.
  Steinberg::uint32 references() const { return refs.current(); }

 protected:
  HostObject() = default;
  virtual ~HostObject() = default;

 private:
  Steinberg::RefCount refs;
};

// Makes a host object; the one reference it starts with is the returned pointer's.
template <class Object, class... Args>
InterfacePtr<Object> makeHostObject(Args&&... args) {
  return InterfacePtr<Object>::adopt(new Object(std::forward<Args>(args)...));
}

}  // namespace vistrel::host
