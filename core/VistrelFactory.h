#pragma once
// How a host finds and creates the plug-in: the factory that describes the one effect class, the
// create function behind it, and the make-graphics function the plug-in stores for its editor.

#include "platform/iplug/IPlugConstants.h"
#include "platform/vst3/IPluginFactory.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace qf::Vistrel {

class Vistrel;

// Returns a new plug-in, built under the creation mutex; a construction failure leaves the mutex
// unlocked, nothing allocated, and the exception to the caller. [any thread]
Vistrel* MakePlug(const iplug::InstanceInfo& info);

// Returns a new graphics context for plugin's editor window (832 x 464, 60 frames a second, scale
// 1), reading its fonts and logo from the bundle's resources. [main thread]
iplug::igraphics::IGraphics* MakeGraphics(Vistrel& plugin);

}  // namespace qf::Vistrel

// Returns the module's factory with one reference for the caller, building it when none is alive;
// null if it cannot be built. [the host's loading thread]
extern "C" __attribute__((visibility("default"))) Steinberg::IPluginFactory* GetPluginFactory();
