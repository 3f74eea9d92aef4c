#include "tools/vistrel-host/EditorSession.h"

#include <memory>

#include "tests/support/HostFrame.h"
#include "tools/vistrel-host/HostError.h"

// X after the interface declarations: Xlib's macros would clash with their names.
#include "tests/support/X11HostWindow.h"

namespace vistrel::host {

using namespace Steinberg;

namespace {
struct Parts {
  std::unique_ptr<testhost::X11HostWindow> window;
  std::unique_ptr<testhost::HostFrame> frame;
  Atom deleteWindow = 0;
  bool closed = false;
};
Parts* parts = nullptr;
}  // namespace

EditorSession::EditorSession(PluginInstance& plugin, const std::string& title) {
  view = InterfacePtr<IPlugView>::adopt(plugin.controller()->createView("editor"));
  if (!view || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
    throw HostError("the plug-in has no editor view for X11 windows");
  }
  ViewRect size{};
  view->getSize(&size);
  parts = new Parts;
  parts->window = std::make_unique<testhost::X11HostWindow>(0, 0, size.getWidth(), size.getHeight());
  if (!parts->window->ok()) throw HostError("cannot open a window on the X display");
  Display* d = parts->window->display;
  XStoreName(d, parts->window->id(), title.c_str());
  parts->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, parts->window->id(), &parts->deleteWindow, 1);
  parts->frame = std::make_unique<testhost::HostFrame>([](int w, int h) { parts->window->Resize(w, h); });
  view->setFrame(parts->frame.get());
  if (view->attached(reinterpret_cast<void*>(parts->window->id()), kPlatformTypeX11EmbedWindowID) !=
      kResultTrue) {
    throw HostError("the plug-in's editor did not open in the window");
  }
}

EditorSession::~EditorSession() {
  if (view) {
    view->setFrame(nullptr);
    view->removed();
    view.reset();
  }
  delete parts;
  parts = nullptr;
}

void EditorSession::run(std::chrono::milliseconds time) {
  parts->frame->RunFor(time);
  Display* d = parts->window->display;
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == parts->deleteWindow)
      parts->closed = true;
  }
}
bool EditorSession::closed() const { return parts->closed; }
unsigned long EditorSession::window() const { return parts->window->id(); }
_XDisplay* EditorSession::display() const { return parts->window->display; }

}  // namespace vistrel::host
