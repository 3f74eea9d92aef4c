/*
 * Turns result codes into the text that error messages carry.
 */
#include "tools/vistrel-host/HostError.h"

namespace vistrel::host {

std::string resultName(Steinberg::tresult result) {
  using namespace Steinberg;
  switch (result) {
    case kNoInterface:
      return "kNoInterface";
    // kResultTrue is the same value in VST3, so it reads "kResultOk" too and cannot have a case of
    // its own.
    case kResultOk:
      return "kResultOk";
    case kResultFalse:
      return "kResultFalse";
    case kInvalidArgument:
      return "kInvalidArgument";
    case kNotImplemented:
      return "kNotImplemented";
    case kInternalError:
      return "kInternalError";
    case kNotInitialized:
      return "kNotInitialized";
    case kOutOfMemory:
      return "kOutOfMemory";
    default:
      return "result " + std::to_string(result);
  }
}

}  // namespace vistrel::host
