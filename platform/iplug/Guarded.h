#pragma once
// The fence every host call of the plug-in layer runs behind: the host is C code at heart, and an
// exception that reached its stack would end its process.

#include <new>

#include "platform/vst3/Types.h"

namespace iplug {

// Runs a host call's body and returns what it returns; kOutOfMemory when it throws std::bad_alloc,
// kInternalError for anything else. [any thread]
template <class Body>
Steinberg::tresult guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Steinberg::kOutOfMemory;
  } catch (...) {
    return Steinberg::kInternalError;
  }
}

}  // namespace iplug
