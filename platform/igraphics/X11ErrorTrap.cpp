#include "platform/igraphics/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <mutex>

namespace iplug::igraphics {

namespace {

// The traps alive, innermost first, and the handlers they stand in for. Other threads of the host may
// meet an error of their own while a trap is set, hence the mutex.
std::mutex gTrapMutex;
X11ErrorTrap* gInnermost = nullptr;
XErrorHandler gPreviousErrorHandler = nullptr;
XIOErrorHandler gPreviousIOErrorHandler = nullptr;

}  // namespace

// Defined outside the anonymous namespace so that they can reach the trap's members.
struct X11ErrorTrapHandlers {
  static X11ErrorTrap* Find(Display* display) {
    for (X11ErrorTrap* t = gInnermost; t; t = t->mOuter) {
      if (t->mDisplay == display) return t;
    }
    return nullptr;
  }

  static int OnError(Display* display, XErrorEvent* event) {
    XErrorHandler previous;
    {
      std::lock_guard lock(gTrapMutex);
      if (X11ErrorTrap* trap = Find(display)) {
        ++trap->mErrors;
        return 0;
      }
      previous = gPreviousErrorHandler;
    }
    return previous ? previous(display, event) : 0;
  }

  static int OnIOError(Display* display) {
    XIOErrorHandler previous;
    {
      std::lock_guard lock(gTrapMutex);
      // Returning hands over to the connection's exit handler, which marks it broken and returns too.
      if (Find(display)) return 0;
      previous = gPreviousIOErrorHandler;
    }
    return previous ? previous(display) : 0;
  }
};

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  bool outermost;
  {
    std::lock_guard lock(gTrapMutex);
    mOuter = gInnermost;
    gInnermost = this;
    outermost = !mOuter;
  }
  // Xlib takes a lock of its own here, which a thread reporting an error may hold while it waits for ours.
  if (!outermost) return;
  XErrorHandler previousError = XSetErrorHandler(&X11ErrorTrapHandlers::OnError);
  XIOErrorHandler previousIOError = XSetIOErrorHandler(&X11ErrorTrapHandlers::OnIOError);
  std::lock_guard lock(gTrapMutex);
  gPreviousErrorHandler = previousError;
  gPreviousIOErrorHandler = previousIOError;
}

X11ErrorTrap::~X11ErrorTrap() {
  XErrorHandler previousError;
  XIOErrorHandler previousIOError;
  {
    std::lock_guard lock(gTrapMutex);
    gInnermost = mOuter;
    if (mOuter) return;
    previousError = gPreviousErrorHandler;
    previousIOError = gPreviousIOErrorHandler;
  }
  // A handler the host installed meanwhile (from a call we made into it) stays.
  if (XErrorHandler current = XSetErrorHandler(previousError); current != &X11ErrorTrapHandlers::OnError)
    XSetErrorHandler(current);
  if (XIOErrorHandler current = XSetIOErrorHandler(previousIOError);
      current != &X11ErrorTrapHandlers::OnIOError)
    XSetIOErrorHandler(current);
}

bool X11ErrorTrap::Sync() {
  XSync(mDisplay, False);
  return mErrors == 0;
}

void X11ErrorTrap::WatchConnection(Display* display, bool* broken) {
  XSetIOErrorExitHandler(
      display, [](Display*, void* flag) { *static_cast<bool*>(flag) = true; }, broken);
}

}  // namespace iplug::igraphics
