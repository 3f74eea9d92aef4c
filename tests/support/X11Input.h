#pragma once
// A user at the X server: pointer and keys injected through the XTest extension on a connection of its
// own, so that it can act from another thread while the editor's thread sits in a modal menu. Also finds
// the menus the editor shows.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "tests/support/X11HostWindow.h"

namespace testhost {

class X11Input {
 public:
  X11Input() : display(OpenDisplay()) {
    int event, error, major, minor;
    ok = display && XTestQueryExtension(display, &event, &error, &major, &minor);
  }
  ~X11Input() {
    if (display) XCloseDisplay(display);
  }
  X11Input(const X11Input&) = delete;
  X11Input& operator=(const X11Input&) = delete;

  // Screen coordinates.
  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
  }
  void Press(unsigned button = Button1) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
  }
  void Release(unsigned button = Button1) {
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
  }
  void Click(int x, int y, unsigned button = Button1) {
    MoveTo(x, y);
    Press(button);
    Release(button);
  }
  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XSync(display, False);
  }

  struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // The mapped override-redirect window on the screen (the menu), waiting up to `timeout` for one.
  bool FindMenu(Geometry& g, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      Window root, parent, *children = nullptr;
      unsigned n = 0;
      if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
        bool found = false;
        for (unsigned i = 0; i < n && !found; ++i) {
          XWindowAttributes a;
          if (XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
              a.map_state == IsViewable) {
            g = {a.x, a.y, a.width, a.height};
            found = true;
          }
        }
        if (children) XFree(children);
        if (found) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  // Whether a menu is on the screen now.
  bool MenuShown() {
    Geometry g;
    return FindMenu(g, std::chrono::milliseconds(0));
  }
  // Waits for the menu to go; one still shown after `timeout` is dismissed (Escape, then a click far
  // away), so that a test that failed to end it fails instead of waiting for good. Returns whether it
  // went by itself.
  bool ExpectMenuGone(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (MenuShown()) {
      if (std::chrono::steady_clock::now() >= end) {
        Key(XK_Escape, true);
        Key(XK_Escape, false);
        Click(DisplayWidth(display, DefaultScreen(display)) - 1,
              DisplayHeight(display, DefaultScreen(display)) - 1);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  Display* display;
  bool ok = false;
};

}  // namespace testhost
