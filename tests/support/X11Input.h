#pragma once
// A user at the X server: pointer and keys injected through the XTest extension on a connection of its
// own, so that it can act from another thread while the editor's thread sits in a modal menu. Also finds
// the menus the editor shows.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/vistrel-host/X11HostWindow.h"

namespace testhost {

// Other clients' windows come and go while a user looks at the screen (a window found among the root's
// children may be gone by the time it is asked about): errors on the users' own connections are ignored,
// those of every other connection go to the handler installed before.
class X11InputErrors {
 public:
  static void Add(Display* d) {
    std::lock_guard lock(mutex());
    static const bool installed = [] {
      previous() = XSetErrorHandler(&Handle);
      return true;
    }();
    (void)installed;
    displays().push_back(d);
  }
  static void Remove(Display* d) {
    std::lock_guard lock(mutex());
    std::erase(displays(), d);
  }

 private:
  static int Handle(Display* d, XErrorEvent* e) {
    XErrorHandler next;
    {
      std::lock_guard lock(mutex());
      if (std::find(displays().begin(), displays().end(), d) != displays().end()) return 0;
      next = previous();
    }
    return next ? next(d, e) : 0;
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<Display*>& displays() {
    static std::vector<Display*> d;
    return d;
  }
  static XErrorHandler& previous() {
    static XErrorHandler h = nullptr;
    return h;
  }
};

class X11Input {
 public:
  X11Input() : display(vistrel::host::OpenDisplay()) {
    int event, error, major, minor;
    ok = display && XTestQueryExtension(display, &event, &error, &major, &minor);
    if (display) X11InputErrors::Add(display);
  }
  ~X11Input() {
    if (!display) return;
    XCloseDisplay(display);
    X11InputErrors::Remove(display);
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
  // The mapped override-redirect window on the screen (the menu), waiting up to `timeout` for one that
  // shows what it drew (a menu draws once it holds the pointer, so input then reaches it).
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
              a.map_state == IsViewable && Drawn(children[i], a)) {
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

 private:
  // Its background until drawn is plain white; what it draws near the top right corner is not.
  bool Drawn(Window w, const XWindowAttributes& a) {
    if (a.width < 4 || a.height < 4) return false;
    XImage* image = XGetImage(display, w, a.width - 3, 3, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel != 0xFFFFFF;
  }
};

}  // namespace testhost
