#pragma once
// One opening of a plug-in's editor, as a host does it: the controller's view made, a top-level
// window of the host's sized to it, the view attached with the host's frame and run loop, and the run
// loop driven on the caller's thread. Closing (the object going) detaches and releases the view, then
// the window goes.

#include <chrono>
#include <memory>
#include <string>

#include "platform/vst3/IPlugView.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/PlugFrame.h"
#include "tools/vistrel-host/PluginInstance.h"
#include "tools/vistrel-host/X11HostWindow.h"

namespace vistrel::host {

class EditorSession {
 public:
  // Opens the editor of `plugin` in a new window titled `title` on the display DISPLAY names; throws
  // HostError when there is no display, the plug-in has no view for X11 or the view does not open.
  // [main thread]
  EditorSession(PluginInstance& plugin, const std::string& title);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Runs the host's run loop (the view's timers and X events) for `time`, then takes the window's
  // own events. [main thread]
  void run(std::chrono::milliseconds time);
  // True once the user asked the window manager to close the window. [main thread]
  bool closed() const { return closeAsked; }
  // The host's window, which holds the view, and the host's connection to its server.
  unsigned long window() const { return hostWindow->id(); }
  _XDisplay* display() const { return hostWindow->display(); }

 private:
  std::unique_ptr<X11HostWindow> hostWindow;
  InterfacePtr<PlugFrame> frame;
  InterfacePtr<Steinberg::IPlugView> view;
  unsigned long deleteWindowAtom = 0;
  bool attached = false;
  bool closeAsked = false;
};

}  // namespace vistrel::host
