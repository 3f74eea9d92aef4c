#pragma once
// An owning pointer to one interface of a VST3 object: it holds exactly one reference and releases
// it when it goes. Used for everything the host keeps, whether the plug-in or the host made it.

#include <utility>

#include "platform/vst3/FUnknown.h"

namespace vistrel::host {

template <class Interface>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  InterfacePtr(const InterfacePtr& other) : ptr(other.ptr) {
    if (ptr) ptr->addRef();
  }
  InterfacePtr(InterfacePtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
  InterfacePtr& operator=(InterfacePtr other) noexcept {
    std::swap(ptr, other.ptr);
    return *this;
  }
  ~InterfacePtr() { reset(); }

  // Takes over a reference the caller already owns (a creation or a successful queryInterface).
  static InterfacePtr adopt(Interface* p) {
    InterfacePtr result;
    result.ptr = p;
    return result;
  }
  // Adds a reference of its own to a borrowed pointer.
  static InterfacePtr share(Interface* p) {
    if (p) p->addRef();
    return adopt(p);
  }

  // Releases the held reference, if any.
  void reset() {
    if (auto* p = std::exchange(ptr, nullptr)) p->release();
  }
  Interface* get() const { return ptr; }
  Interface* operator->() const { return ptr; }
  explicit operator bool() const { return ptr != nullptr; }

 private:
  Interface* ptr = nullptr;
};

// Asks `object` for Interface; empty when it does not answer it.
template <class Interface>
InterfacePtr<Interface> queryInterface(Steinberg::FUnknown* object) {
  void* answer = nullptr;
  if (object == nullptr || object->queryInterface(Interface::iid, &answer) != Steinberg::kResultOk ||
      answer == nullptr) {
    return {};
  }
  return InterfacePtr<Interface>::adopt(static_cast<Interface*>(answer));
}

}  // namespace vistrel::host
