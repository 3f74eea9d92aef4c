/*
 * Turns window positions into root coordinates and sends fake motion and button events over its
 * own connection, waiting after each until the server has processed it.
 */
#include "tools/vistrel-host/PointerInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/X11HostWindow.h"

namespace vistrel::host {

PointerInput::PointerInput() : display(OpenDisplay()) {
  if (display == nullptr) throw HostError("cannot open the X display for mouse input");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    // A throwing constructor runs no destructor, so the connection must be closed here.
    XCloseDisplay(display);
    throw HostError("the X server has no XTest extension for mouse input");
  }
}

PointerInput::~PointerInput() { XCloseDisplay(display); }

void PointerInput::moveTo(unsigned long window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTest wants root coordinates; the -1 below means the screen the pointer is on.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
}

void PointerInput::button(bool pressed) {
  XTestFakeButtonEvent(display, 1, pressed ? True : False, CurrentTime);
  XSync(display, False);
}

}  // namespace vistrel::host
