#pragma once
// One opening of a plug-in's editor, as a host does it: the controller's view made, a window of the
// host's sized to it, the view attached with the host's frame and run loop, and the run loop driven
// on the caller's thread. Closing (the object going) detaches and releases the view.

#include <chrono>
#include <string>

#include "platform/vst3/IPlugView.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/PluginInstance.h"

// Xlib's own types, declared here so that no X macro leaks into the files that include this one.
struct _XDisplay;

namespace vistrel::host {

class EditorSession {
 public:
  // Opens the editor of `plugin` in a new top-level window titled `title` on the display DISPLAY
  // names; throws HostError when the plug-in has no view for X11 or the window cannot be made.
  // [main thread]
  EditorSession(PluginInstance& plugin, const std::string& title);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Runs the host's run loop (the view's timers and X events) for `time`. [main thread]
  void run(std::chrono::milliseconds time);
  // True once the user closed the window. [main thread]
  bool closed() const;
  // The host's window, which holds the view, and the host's connection to its server.
  unsigned long window() const;
  _XDisplay* display() const;

 private:
  InterfacePtr<Steinberg::IPlugView> view;
};

}  // namespace vistrel::host
