#pragma once
// The one exception the host library throws: a message fit to show the user as it stands.

#include <stdexcept>
#include <string>

#include "platform/vst3/Types.h"

namespace vistrel::host {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns the interface's name of a result code ("kResultFalse"), or its number when unknown.
std::string resultName(Steinberg::tresult result);

}  // namespace vistrel::host
