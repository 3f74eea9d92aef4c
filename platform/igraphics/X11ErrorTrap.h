#pragma once
// Keeps failures on the editor's own X connections away from the host. Xlib's default handlers end the
// process on a protocol error (a window the host destroyed under us, say) and on a lost connection, and the
// handlers are global to the process. While a trap is alive, errors on its connection are counted instead,
// and a lost connection is reported through the connection's exit handler (which only marks it broken);
// errors on every other connection go on to the handlers that were installed before. A trap is set around
// each entry into the editor's X code, so nothing of ours stays installed between calls.

struct _XDisplay;

namespace iplug::igraphics {

class X11ErrorTrap {
 public:
  // Starts counting the errors of `display`. [main thread]
  explicit X11ErrorTrap(_XDisplay* display);
  // Hands the process's handlers back (those that were installed before the outermost trap). [main thread]
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits until the server has handled every request sent so far; returns whether none of them failed
  // since the trap was set. [main thread]
  bool Sync();
  // The protocol errors of this trap's display counted so far (without waiting for the server).
  int Errors() const { return mErrors; }

  // Marks `display` broken once its connection is lost; the flag lives as long as the caller needs it.
  // Installs the connection's exit handler, which must return for the process to go on. [main thread]
  static void WatchConnection(_XDisplay* display, bool* broken);

 private:
  friend struct X11ErrorTrapHandlers;

  _XDisplay* mDisplay;
  X11ErrorTrap* mOuter;
  int mErrors = 0;
};

}  // namespace iplug::igraphics
