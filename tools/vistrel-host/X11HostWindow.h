#pragma once
// The host's own window for an editor under X11: a top-level window on a connection of the host's, into
// which a view embeds its child window, and what the screen shows there, read back as a user sees it.
// The header leaves Xlib out (its macros clash with the VST3 declarations). Everything on the main thread.

#include <cstdint>

struct _XDisplay;

namespace vistrel::host {

// A connection to $DISPLAY, or null. A busy server may turn a connection away for a moment, so this
// tries a few times.
_XDisplay* OpenDisplay();
// Whether a display can be opened.
bool DisplayAvailable();

class X11HostWindow {
 public:
  // A mapped, grey top-level window at (x, y) of the screen, w × h pixels; ok() tells whether it exists.
  X11HostWindow(int x, int y, int w, int h);
  // Destroys the window (with what is embedded in it) and closes the connection.
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  bool ok() const { return connection != nullptr && window != 0; }
  // The window's X11 id: what a view's attached takes as its parent.
  unsigned long id() const { return window; }
  _XDisplay* display() const { return connection; }
  // Where the window is on the screen.
  int x() const { return left; }
  int y() const { return top; }

  void Resize(int w, int h);
  // Hides the window, as a host may keep it before showing it.
  void Unmap();
  // Destroys the window and every child in it, as a host closing its window does.
  void Destroy();

  // The pixel at (px, py) of the window as 0xRRGGBB: what the screen shows there, children included.
  std::uint32_t Pixel(int px, int py) const;
  // How many child windows a view put into this one.
  int Children() const;
  // The first child's size; false without one.
  bool ChildSize(int& w, int& h) const;

 private:
  _XDisplay* connection;
  unsigned long window = 0;
  int left;
  int top;
};

}  // namespace vistrel::host
