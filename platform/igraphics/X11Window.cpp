/*
 * Puts the editor into a child of the host's window and translates both ways: X events become
 * mouse calls in design units, finished frames become puts. Open connects and Create builds the
 * window; after that ProcessEvents drains the queue through HandleEvent, and RunFrame draws.
 * Entries such as these set an error trap, and HandleEvent and what it calls rely on it. mBroken
 * and mDestroyed record that the connection or the window is gone and hold back further requests.
 * mButtonsDown decides whether a motion is a hover or a drag.
 */
#include "platform/igraphics/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/X11ErrorTrap.h"
#include "platform/igraphics/X11ImagePresenter.h"

namespace iplug::igraphics {

namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | StructureNotifyMask;
// A second press of the same button this soon and this near (pixels) is a double click.
constexpr unsigned long kDoubleClickMilliseconds = 400;
constexpr int kDoubleClickDistance = 4;

// A busy server may turn a connection away for a moment (its queue of connections is full).
Display* OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  for (int attempt = 1; !display && attempt < 5; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    display = XOpenDisplay(nullptr);
  }
  return display;
}

// X numbers buttons from 1: left is bit value 2, right 8, both held 10.
unsigned ButtonBit(unsigned button) { return 1u << button; }

IMouseMod ModFromState(unsigned state) {
  return IMouseMod((state & Button1Mask) != 0, (state & Button3Mask) != 0, (state & ShiftMask) != 0,
                   (state & ControlMask) != 0, (state & Mod1Mask) != 0);
}

// The state before a press or release names the other buttons held; the event's own button counts too.
IMouseMod ModForButton(unsigned state, unsigned button) {
  IMouseMod mod = ModFromState(state);
  mod.L = button == Button1;
  mod.R = button == Button3;
  return mod;
}

}  // namespace

X11Window::X11Window(IGraphicsLinux& graphics, Display* display) : mGraphics(graphics), mDisplay(display) {}

std::unique_ptr<X11Window> X11Window::Open(IGraphicsLinux& graphics, unsigned long parent,
                                           bool allowSharedMemory) {
  if (parent == 0) return nullptr;
  Display* display = OpenDisplay();
  if (!display) return nullptr;
  // The window owns the connection from here on, so a failing Create still closes it, through the
  // destructor.
  std::unique_ptr<X11Window> window(new X11Window(graphics, display));
  if (!window->Create(parent, allowSharedMemory)) return nullptr;
  return window;
}

bool X11Window::Create(unsigned long parent, bool allowSharedMemory) {
  // First, so that a connection lost in the steps below is noticed. Xlib keeps the address of
  // mBroken, so the object must stay where it is until the display is closed.
  X11ErrorTrap::WatchConnection(mDisplay, &mBroken);
  X11ErrorTrap trap(mDisplay);
  XWindowAttributes parentAttributes;
  if (!XGetWindowAttributes(mDisplay, parent, &parentAttributes) || !trap.Sync()) return false;

  // The parent's visual where it suits the image, else a 24-bit TrueColor one with a colormap of its own.
  Visual* visual = parentAttributes.visual;
  mColormap = parentAttributes.colormap;
  // The window and its images are created with depth 24, so a parent of another depth will not do
  // even if its masks match.
  if (parentAttributes.depth != 24 || !X11ImagePresenter::MatchesImageFormat(mDisplay, visual)) {
    XVisualInfo info;
    const int screen = XScreenNumberOfScreen(parentAttributes.screen);
    if (!XMatchVisualInfo(mDisplay, screen, 24, TrueColor, &info) ||
        !X11ImagePresenter::MatchesImageFormat(mDisplay, info.visual))
      return false;
    visual = info.visual;
    mColormap = XCreateColormap(mDisplay, RootWindow(mDisplay, screen), visual, AllocNone);
    mOwnColormap = true;
  }
  mVisualID = XVisualIDFromVisual(visual);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(mDisplay, XScreenNumberOfScreen(parentAttributes.screen));
  attributes.border_pixel = 0;
  attributes.colormap = mColormap;
  attributes.event_mask = kEventMask;
  // Keeps the old pixels at the top left during a resize; by default the server would discard
  // them.
  attributes.bit_gravity = NorthWestGravity;
  mWindow = XCreateWindow(mDisplay, parent, 0, 0, static_cast<unsigned>(mGraphics.WindowWidth()),
                          static_cast<unsigned>(mGraphics.WindowHeight()), 0, 24, InputOutput, visual,
                          CWBackPixel | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &attributes);
  // Version 0, flags 0: the host need not map the window (some never do; this one maps itself), and some
  // hosts refuse a child without the property.
  const Atom xembedInfo = XInternAtom(mDisplay, "_XEMBED_INFO", False);
  // Xlib takes 32-bit property items as longs, even where a long has 64 bits.
  const long info[2] = {0, 0};
  XChangeProperty(mDisplay, mWindow, xembedInfo, xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  XMapWindow(mDisplay, mWindow);
  if (!trap.Sync()) return false;
  mPresenter = std::make_unique<X11ImagePresenter>(mDisplay, mWindow, visual, allowSharedMemory);
  return true;
}

X11Window::~X11Window() {
  {
    X11ErrorTrap trap(mDisplay);
    mPresenter.reset();
    // A window destroyed along with the host's is gone already, and destroying it again would be
    // an error.
    if (mWindow && !mDestroyed && !mBroken) XDestroyWindow(mDisplay, mWindow);
    if (mOwnColormap && !mBroken) XFreeColormap(mDisplay, mColormap);
    if (!mBroken) trap.Sync();
  }
  // Closing the connection can itself report errors. The trap's destructor does not use the
  // display, so it may run after the close.
  X11ErrorTrap trap(mDisplay);
  XCloseDisplay(mDisplay);
}

int X11Window::GetFD() const { return ConnectionNumber(mDisplay); }

bool X11Window::UsesSharedMemory() const { return mPresenter && mPresenter->UsesSharedMemory(); }

float X11Window::ToDesign(int pixels) const { return static_cast<float>(pixels) / mGraphics.GetDrawScale(); }

void X11Window::ProcessEvents() {
  if (mBroken) return;
  X11ErrorTrap trap(mDisplay);
  // Xlib may already hold events read along with a reply; the descriptor no longer shows those.
  while (!mBroken && XPending(mDisplay) > 0) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    HandleEvent(event);
  }
}

void X11Window::RunFrame() {
  if (!IsShowing()) return;
  X11ErrorTrap trap(mDisplay);
  // Held over both ProcessFrame and Put, so that code taking the same lock cannot change the image
  // between them.
  std::lock_guard lock(mGraphics.GetDelegate().GetUILock());
  if (mGraphics.ProcessFrame()) mPresenter->Put(mGraphics.GetImageSurface(), mGraphics.GetFrameAreas());
}

void X11Window::SetSize(int widthPixels, int heightPixels) {
  if (!IsShowing() || widthPixels < 1 || heightPixels < 1) return;
  X11ErrorTrap trap(mDisplay);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(widthPixels), static_cast<unsigned>(heightPixels));
  XFlush(mDisplay);
}

void X11Window::PutImage(int x, int y, int w, int h) {
  if (!IsShowing()) return;
  const IRECT area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                   static_cast<float>(y + h));
  mPresenter->Put(mGraphics.GetImageSurface(), {area});
}

void X11Window::HandleEvent(XEvent& event) {
  if (mPresenter && mPresenter->HandleEvent(event)) return;
  // Drops, among others, late events of a menu window that has closed.
  if (event.xany.window != mWindow) return;
  switch (event.type) {
    case Expose:
      PutImage(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      break;
    case ButtonPress:
      HandleButton(event, true);
      break;
    case ButtonRelease:
      HandleButton(event, false);
      break;
    case MotionNotify:
      HandleMotion(event);
      break;
    case EnterNotify:
      mPointerOutside = false;
      mLastX = ToDesign(event.xcrossing.x);
      mLastY = ToDesign(event.xcrossing.y);
      if (!mButtonsDown) mGraphics.OnMouseOver(mLastX, mLastY, ModFromState(event.xcrossing.state));
      break;
    case LeaveNotify:
      mPointerOutside = true;
      // A drag goes on outside the window; the control hears that the pointer left when it ends.
      if (!mButtonsDown) mGraphics.OnMouseOut();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == mWindow) mDestroyed = true;
      break;
    default:
      break;
  }
}

void X11Window::HandleEventDuringMenu(XEvent& event) {
  // The menu has the grab, so input and crossings would confuse the hover and drag state;
  // exposures, destruction and put notices still have to get through.
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify:
    case KeyPress:
    case KeyRelease:
      return;
    default:
      HandleEvent(event);
  }
}

void X11Window::HandleButton(XEvent& event, bool press) {
  const XButtonEvent& b = event.xbutton;
  const float x = ToDesign(b.x);
  const float y = ToDesign(b.y);
  if (b.button == Button4 || b.button == Button5) {
    // A wheel notch comes as press and release; the release is swallowed.
    if (press)
      mGraphics.OnMouseWheel(x, y, ModFromState(b.state),
                             b.button == Button4 ? kWheelNotchDelta : -kWheelNotchDelta);
    return;
  }
  if (b.button != Button1 && b.button != Button3) return;
  const IMouseMod mod = ModForButton(b.state, b.button);

  if (!press) {
    // A release without a recorded press is dropped, such as one whose press was already ended at
    // the bottom of this method.
    if (!(mButtonsDown & ButtonBit(b.button))) return;
    mButtonsDown &= ~ButtonBit(b.button);
    // With left and right held (10), releasing right leaves 2 and the drag goes on; OnMouseUp
    // comes with the last release.
    if (mButtonsDown) return;
    mLastX = x;
    mLastY = y;
    mGraphics.OnMouseUp(x, y, mod);
    if (mPointerOutside) mGraphics.OnMouseOut();
    return;
  }

  // A press after a double click starts over: left at 1000, 1300 and 1500 ms gives single, double,
  // single.
  const bool doubleClick = !mLastPressWasDouble && b.button == mLastPressButton &&
                           b.time - mLastPressTime <= kDoubleClickMilliseconds &&
                           std::abs(b.x - mLastPressX) <= kDoubleClickDistance &&
                           std::abs(b.y - mLastPressY) <= kDoubleClickDistance;
  // Noted for every press that gets here, even during a drag, so left, right, left is not a double
  // click.
  mLastPressTime = b.time;
  mLastPressX = b.x;
  mLastPressY = b.y;
  mLastPressButton = b.button;
  mLastPressWasDouble = doubleClick;
  // A second button pressed during a drag belongs to that drag.
  const bool first = mButtonsDown == 0;
  mButtonsDown |= ButtonBit(b.button);
  if (!first) return;
  mLastX = x;
  mLastY = y;
  mPointerTaken = false;
  if (doubleClick) {
    mGraphics.OnMouseDblClick(x, y, mod);
  } else {
    mGraphics.OnMouseDown(x, y, mod);
  }
  // If the pointer was taken while the handler ran, the release may have gone elsewhere, so the
  // press is ended here, at the last known point. Clearing the buttons first lets later motions
  // count as hovers.
  if (std::exchange(mPointerTaken, false) && mButtonsDown) {
    mButtonsDown = 0;
    mGraphics.OnMouseUp(mLastX, mLastY, mod);
  }
}

void X11Window::HandleMotion(XEvent& event) {
  // Only the latest of a run of motions matters: the drag's deltas add up to the same.
  while (XPending(mDisplay) > 0) {
    XEvent next;
    XPeekEvent(mDisplay, &next);
    // Stops at the first event of another kind, so a motion is not moved past a press or release.
    if (next.type != MotionNotify || next.xmotion.window != mWindow) break;
    XNextEvent(mDisplay, &event);
  }
  const XMotionEvent& m = event.xmotion;
  const float x = ToDesign(m.x);
  const float y = ToDesign(m.y);
  const IMouseMod mod = ModFromState(m.state);
  if (mButtonsDown) {
    const float dX = x - mLastX;
    const float dY = y - mLastY;
    mLastX = x;
    mLastY = y;
    mGraphics.OnMouseDrag(x, y, dX, dY, mod);
  } else if (x != mLastX || y != mLastY) {
    // The motion that comes with an entry repeats its point.
    mLastX = x;
    mLastY = y;
    // With the middle button held, X goes on reporting motions outside the window though
    // mButtonsDown is 0; those are no hover.
    if (!mPointerOutside) mGraphics.OnMouseOver(x, y, mod);
  }
}

}  // namespace iplug::igraphics
