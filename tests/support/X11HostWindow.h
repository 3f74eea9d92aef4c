#pragma once
// The host's side of an editor window under X11: a top-level window of the host's own, on a connection
// of its own, into which a view embeds its child; and its pixels read back as a user would see them.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace testhost {

// A connection to $DISPLAY; a busy server may turn one away for a moment, so it tries a few times.
inline Display* OpenDisplay() {
  Display* d = XOpenDisplay(nullptr);
  for (int attempt = 1; !d && attempt < 10; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    d = XOpenDisplay(nullptr);
  }
  return d;
}

// Whether a display can be opened; window tests skip without one.
inline bool DisplayAvailable() {
  Display* d = OpenDisplay();
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

class X11HostWindow {
 public:
  // A mapped top-level window at (x, y) of the screen, w × h pixels, grey.
  X11HostWindow(int x, int y, int w, int h) : display(OpenDisplay()), x(x), y(y) {
    if (!display) return;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), 0, 0, 0x808080);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    WaitFor(MapNotify);
  }
  ~X11HostWindow() {
    if (!display) return;
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  bool ok() const { return display && window; }
  unsigned long id() const { return window; }

  void Resize(int w, int h) {
    XResizeWindow(display, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(display, False);
  }
  // Destroys the window (and every child in it) as a host closing its window would.
  void Destroy() {
    XDestroyWindow(display, window);
    XSync(display, False);
    window = 0;
  }

  // The pixel at (px, py) of the window as 0xRRGGBB (what is on the screen there, children included).
  std::uint32_t Pixel(int px, int py) const {
    XSync(display, False);
    XImage* image = XGetImage(display, window, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFu;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }

  // The child windows the view put into this one.
  int Children() const {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n)) return -1;
    if (children) XFree(children);
    return static_cast<int>(n);
  }
  // The first child's size, or 0 × 0 without one.
  void ChildSize(int& w, int& h) const {
    w = h = 0;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n) || n == 0) return;
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[0], &a)) {
      w = a.width;
      h = a.height;
    }
    XFree(children);
  }

  Display* display;
  Window window = 0;
  int x;
  int y;

 private:
  void WaitFor(int type) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XEvent event;
    while (std::chrono::steady_clock::now() < end) {
      if (XCheckTypedWindowEvent(display, window, type, &event)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

}  // namespace testhost
