#pragma once
// A user's mouse, played through the XTest extension: the server moves its pointer and presses its
// button as if a person did, so the events reach a window through the same path as real ones.
// Positions are given in a window's own pixels. Has its own X connection.

// Xlib's own types, declared here so that no X macro leaks into the files that include this one.
struct _XDisplay;

namespace vistrel::host {

class PointerInput {
 public:
  // Opens a connection to the display the window is on (DISPLAY); throws HostError when there is
  // none or it lacks XTest. [main thread]
  PointerInput();
  ~PointerInput();
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;

  // Moves the pointer to (x, y) of `window`. [main thread]
  void moveTo(unsigned long window, int x, int y);
  // Presses or releases the first button where the pointer is. [main thread]
  void button(bool pressed);

 private:
  _XDisplay* display = nullptr;
};

}  // namespace vistrel::host
