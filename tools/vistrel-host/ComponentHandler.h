#pragma once
// The host's side of the controller: it records the edits the plug-in's own editor reports and the
// restart requests, for the host (and tests) to look at. Everything here runs on the main thread.

#include <vector>

#include "platform/vst3/IComponentHandler.h"
#include "tools/vistrel-host/HostObject.h"

namespace vistrel::host {

class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler> {
 public:
  enum class EditKind { begin, perform, end };
  struct Edit {
    EditKind kind;
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;  // for perform only
  };

  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

  // The edits reported so far, in order.
  const std::vector<Edit>& edits() const { return editLog; }
  // The union of every restart flag requested so far.
  Steinberg::int32 restartFlags() const { return restarts; }

 private:
  std::vector<Edit> editLog;
  Steinberg::int32 restarts = 0;
};

}  // namespace vistrel::host
