#pragma once
// A Vistrel made the way a host's factory call makes it, released the way a host releases it.

#include <memory>

#include "core/Vistrel.h"
#include "core/VistrelFactory.h"
#include "tests/support/TestHost.h"

namespace testhost {

struct ReleasePlugin {
  void operator()(qf::Vistrel::Vistrel* plugin) const {
    static_cast<Steinberg::Vst::IComponent*>(plugin)->release();
  }
};
using PluginPtr = std::unique_ptr<qf::Vistrel::Vistrel, ReleasePlugin>;

inline PluginPtr makePlugin() { return PluginPtr(qf::Vistrel::MakePlug(iplug::InstanceInfo{})); }

}  // namespace testhost
