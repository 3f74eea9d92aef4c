#pragma once
// queryInterface over a fixed list of interfaces. An object implementing several interfaces has
// several FUnknown bases; each entry names the interface answered and, where that interface is
// reachable along more than one base chain, the chain to answer it through, so that an interface
// always comes back at the same address.

#include "platform/vst3/FUnknown.h"

namespace Steinberg {

// Answers Interface's identifier with the object seen as Interface, reached through Via.
template <class Interface, class Via = Interface>
struct Expose {};

namespace detail {
template <class Interface, class Via, class Object>
bool exposeIfMatching(Expose<Interface, Via>, Object* self, const char* iid, void** obj) {
  if (!uidEqual(iid, Interface::iid)) return false;
  Interface* answer = static_cast<Via*>(self);
  answer->addRef();
  *obj = answer;
  return true;
}
}  // namespace detail

// The whole of queryInterface for `self` over the listed Expose entries: one reference added on
// success; null and kNoInterface otherwise. [any thread]
template <class... Entries, class Object>
tresult queryInterfaceOf(Object* self, const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (iid != nullptr && (detail::exposeIfMatching(Entries{}, self, iid, obj) || ...)) return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

}  // namespace Steinberg
