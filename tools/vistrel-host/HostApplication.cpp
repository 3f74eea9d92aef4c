/*
 * Answers a plug-in's calls to its host with a fixed name and a refusal to create objects.
 */
#include "tools/vistrel-host/HostApplication.h"

#include "platform/vst3/StringCopy.h"

namespace vistrel::host {

using namespace Steinberg;

tresult HostApplication::getName(String128 name) {
  if (name == nullptr) return kInvalidArgument;
  copyToUtf16(name, 128, kName);
  return kResultOk;
}

tresult HostApplication::createInstance(TUID, TUID, void** obj) {
  // Cleared so that a caller who ignores the result finds no stale pointer.
  if (obj) *obj = nullptr;
  return kResultFalse;
}

}  // namespace vistrel::host
