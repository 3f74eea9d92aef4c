/*
 * Puts up a plain top-level window on its own X connection and reads back what the server holds
 * for it. Changes to the window end in XSync, so the server has handled them when the method
 * returns. Past the constructor and destructor, the methods use the connection and window
 * unchecked, so callers need ok() to be true first.
 */
#include "tools/vistrel-host/X11HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace vistrel::host {

// One try and up to nine more, 5 ms apart: without a server, null comes back after at least 45 ms.
Display* OpenDisplay() {
  Display* d = XOpenDisplay(nullptr);
  for (int attempt = 1; !d && attempt < 10; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    d = XOpenDisplay(nullptr);
  }
  return d;
}

bool DisplayAvailable() {
  Display* d = OpenDisplay();
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

X11HostWindow::X11HostWindow(int x, int y, int w, int h) : connection(OpenDisplay()), left(x), top(y) {
  if (!connection) return;
  const int screen = DefaultScreen(connection);
  window = XCreateSimpleWindow(connection, RootWindow(connection, screen), x, y, static_cast<unsigned>(w),
                               static_cast<unsigned>(h), 0, 0, 0x808080);
  // Selected before mapping, otherwise the MapNotify awaited below could be missed.
  XSelectInput(connection, window, StructureNotifyMask);
  XMapWindow(connection, window);
  // Shown before anything is embedded, as a host's window is.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  XEvent event;
  // The check does not block, so the deadline holds. After five seconds without the event the
  // constructor still finishes, and ok() is true.
  while (!XCheckTypedWindowEvent(connection, window, MapNotify, &event) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

X11HostWindow::~X11HostWindow() {
  if (!connection) return;
  if (window) XDestroyWindow(connection, window);
  XCloseDisplay(connection);
}

void X11HostWindow::Resize(int w, int h) {
  XResizeWindow(connection, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSync(connection, False);
}

void X11HostWindow::Unmap() {
  XUnmapWindow(connection, window);
  XSync(connection, False);
}

void X11HostWindow::Destroy() {
  XDestroyWindow(connection, window);
  XSync(connection, False);
  // A zero id turns ok() false and keeps the destructor from destroying the window again.
  window = 0;
}

std::uint32_t X11HostWindow::Pixel(int px, int py) const {
  XSync(connection, False);
  XImage* image = XGetImage(connection, window, px, py, 1, 1, AllPlanes, ZPixmap);
  // No real pixel can equal this value, because the others are cut to 24 bits.
  if (!image) return 0xFFFFFFFFu;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixel;
}

int X11HostWindow::Children() const {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  // -1 marks a failed query, apart from 0 for a window without children.
  if (!XQueryTree(connection, window, &root, &parent, &children, &n)) return -1;
  if (children) XFree(children);
  return static_cast<int>(n);
}

bool X11HostWindow::ChildSize(int& w, int& h) const {
  w = h = 0;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(connection, window, &root, &parent, &children, &n) || n == 0) return false;
  XWindowAttributes a;
  // XQueryTree lists children from the bottom of the stack up, so this is the lowest one.
  const bool known = XGetWindowAttributes(connection, children[0], &a);
  if (known) {
    w = a.width;
    h = a.height;
  }
  XFree(children);
  return known;
}

}  // namespace vistrel::host
