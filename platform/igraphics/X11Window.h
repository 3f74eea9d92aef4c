#pragma once
// The editor's window in a host's: an X11 child of the host's window, on a connection of the editor's own,
// that shows the graphics context's image and turns the window's events into the context's mouse input in
// design units (the scale divided out). Owned by the IGraphicsLinux it shows. It never waits for the server
// on its own: whoever drives it watches the connection's descriptor and calls ProcessEvents when it is
// readable, and RunFrame at the context's frame rate. A lost connection or a destroyed window only stops
// the drawing. Every call on the main thread.

#include <memory>

struct _XDisplay;
union _XEvent;

namespace iplug::igraphics {

class IGraphicsLinux;
class X11ImagePresenter;

class X11Window {
 public:
  // The wheel delta of one notch of buttons 4 and 5 (X11 reports notches, not distances). Knobs move by
  // the delta times their gearing, so one notch turns the editor's knobs by 2.5 % of their range.
  static constexpr float kWheelNotchDelta = 1.f / 160.f;

  // Opens the default display and a child window of `parent` (an X11 window id) as big as the context's
  // image, marked for embedding and mapped; null when the display, the parent or a suitable visual cannot
  // be had. `allowSharedMemory` off puts images through the connection even where shared memory is offered.
  // [main thread]
  static std::unique_ptr<X11Window> Open(IGraphicsLinux& graphics, unsigned long parent,
                                         bool allowSharedMemory = true);
  // Destroys the window (unless the host already did) and closes the connection. [main thread]
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The window's X11 id.
  unsigned long GetWindowID() const { return mWindow; }
  // The connection's file descriptor, which the host's run loop watches. [main thread]
  int GetFD() const;
  // Whether the connection was lost; the window then shows nothing more. [main thread]
  bool IsBroken() const { return mBroken; }
  // Whether the window still exists (the host may destroy its own window, and with it this one, first).
  bool IsShowing() const { return !mBroken && !mDestroyed; }
  // Whether images go through shared memory.
  bool UsesSharedMemory() const;

  // Handles every event that has arrived, without waiting for more: input goes to the context, exposed
  // areas are put again. [main thread]
  void ProcessEvents();
  // One frame of the context, and the areas it drew put to the window. [main thread]
  void RunFrame();
  // Gives the window the size (pixels) the host gave the view. [main thread]
  void SetSize(int widthPixels, int heightPixels);

  // ---- For the popup menu, which runs on this window's connection ----

  _XDisplay* GetDisplay() const { return mDisplay; }
  // The window's visual (its id) and colormap, which the menu's window shares.
  unsigned long GetVisualID() const { return mVisualID; }
  unsigned long GetColormap() const { return mColormap; }
  IGraphicsLinux& GetGraphics() const { return mGraphics; }
  // Handles one event of this window that arrived while a menu held the pointer; input is dropped (the
  // menu has the pointer and the keyboard). [main thread]
  void HandleEventDuringMenu(_XEvent& event);
  // A menu took the pointer: a press in progress never sees its release, so the control that took it gets
  // one once its handler of the press has returned. [main thread]
  void MenuTookPointer() { mPointerTaken = true; }

 private:
  X11Window(IGraphicsLinux& graphics, _XDisplay* display);
  bool Create(unsigned long parent, bool allowSharedMemory);
  void HandleEvent(_XEvent& event);
  void HandleButton(_XEvent& event, bool press);
  void HandleMotion(_XEvent& event);
  void PutImage(int x, int y, int w, int h);
  float ToDesign(int pixels) const;

  IGraphicsLinux& mGraphics;
  _XDisplay* mDisplay;
  unsigned long mWindow = 0;
  unsigned long mColormap = 0;
  bool mOwnColormap = false;
  unsigned long mVisualID = 0;
  std::unique_ptr<X11ImagePresenter> mPresenter;
  bool mBroken = false;
  bool mDestroyed = false;

  // Pointer state, in design units.
  unsigned mButtonsDown = 0;  // bit per button (1 left, 3 right) pressed in the window and not yet released
  float mLastX = 0.f;
  float mLastY = 0.f;
  bool mPointerOutside = true;
  bool mPointerTaken = false;
  // The press before, for double clicks.
  unsigned long mLastPressTime = 0;
  int mLastPressX = 0;
  int mLastPressY = 0;
  unsigned mLastPressButton = 0;
  bool mLastPressWasDouble = false;
};

}  // namespace iplug::igraphics
