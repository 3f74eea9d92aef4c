#include "tools/vistrel-host/EditorSession.h"

#include "tools/vistrel-host/HostError.h"

namespace vistrel::host {

using namespace Steinberg;

EditorSession::EditorSession(PluginInstance& plugin, const std::string&) {
  view = InterfacePtr<IPlugView>::adopt(plugin.controller()->createView("editor"));
  if (!view || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
    throw HostError("the plug-in has no editor view for X11 windows");
  }
  throw HostError("the host's editor window is not there yet");
}

EditorSession::~EditorSession() = default;

void EditorSession::run(std::chrono::milliseconds) {}
bool EditorSession::closed() const { return true; }
unsigned long EditorSession::window() const { return 0; }
_XDisplay* EditorSession::display() const { return nullptr; }

}  // namespace vistrel::host
