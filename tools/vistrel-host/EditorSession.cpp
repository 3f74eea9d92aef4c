/*
 * Opens a plug-in's editor inside an X11 window of the host and keeps both alive for the session.
 * The constructor asks the view for its size, makes a window to match, hands over the frame and
 * only then attaches. Afterwards the caller drives everything through repeated run calls, which
 * serve the frame and then pick up a close request from the window manager.
 */
#include "tools/vistrel-host/EditorSession.h"

#include "tools/vistrel-host/HostError.h"

// Xlib last: its macros would clash with names in the interface declarations.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vistrel::host {

using namespace Steinberg;

EditorSession::EditorSession(PluginInstance& plugin, const std::string& title) {
  view = InterfacePtr<IPlugView>::adopt(plugin.controller()->createView("editor"));
  if (!view || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
    throw HostError("the plug-in has no editor view for X11 windows");
  }
  ViewRect size{};
  if (view->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0) {
    throw HostError("the plug-in's editor view has no size");
  }
  hostWindow = std::make_unique<X11HostWindow>(0, 0, size.getWidth(), size.getHeight());
  if (!hostWindow->ok()) throw HostError("cannot open a window on the X display");

  // The window manager's close button asks, through WM_DELETE_WINDOW, rather than destroying it.
  Display* x = hostWindow->display();
  XStoreName(x, hostWindow->id(), title.c_str());
  Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(x, hostWindow->id(), &deleteWindow, 1);
  deleteWindowAtom = deleteWindow;
  XFlush(x);

  // The callback holds a plain pointer, so the window must outlive the frame; the destructor
  // releases them in that order.
  X11HostWindow* resized = hostWindow.get();
  frame = makeHostObject<PlugFrame>([resized](int w, int h) { resized->Resize(w, h); });
  view->setFrame(frame.get());
  if (view->attached(reinterpret_cast<void*>(hostWindow->id()), kPlatformTypeX11EmbedWindowID) !=
      kResultTrue) {
    // The destructor does not run for a constructor that throws, so the frame has to be withdrawn
    // here.
    view->setFrame(nullptr);
    throw HostError("the plug-in's editor did not open in the host's window");
  }
  attached = true;
}

EditorSession::~EditorSession() {
  // In the order hosts close: frame withdrawn, view removed and released, then the window.
  view->setFrame(nullptr);
  if (attached) view->removed();
  view.reset();
  frame.reset();
  hostWindow.reset();
}

void EditorSession::run(std::chrono::milliseconds time) {
  frame->RunFor(time);
  Display* x = hostWindow->display();
  // XNextEvent blocks on an empty queue, so XPending guards each read. The close flag is therefore
  // updated only after RunFor returns.
  while (XPending(x)) {
    XEvent event;
    XNextEvent(x, &event);
    if (event.type == ClientMessage &&
        static_cast<unsigned long>(event.xclient.data.l[0]) == deleteWindowAtom)
      closeAsked = true;
  }
}

}  // namespace vistrel::host
