#pragma once
// The context the host hands to initialize: it names the host and makes no objects for the plug-in
// (there is no message passing between halves of a single component).

#include "platform/vst3/IHostApplication.h"
#include "tools/vistrel-host/HostObject.h"

namespace vistrel::host {

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication> {
 public:
  static constexpr const char* kName = "vistrel-host";

  Steinberg::tresult getName(Steinberg::String128 name) override;
  Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};

}  // namespace vistrel::host
