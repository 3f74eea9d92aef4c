#pragma once
// Copies areas of a cairo image (ARGB32, which a 24-bit TrueColor visual shows as it is) into an X window:
// through a shared memory segment (MIT-SHM) when the server offers one, else with XPutImage. Owned by the
// window it draws into, on that window's connection; every call on the main thread. Only the layer's X11
// sources include this header (it brings in Xlib's macros).

#include <X11/Xlib.h>

#include <vector>

#include "platform/igraphics/IRECT.h"

struct _cairo_surface;

namespace iplug::igraphics {

class X11ImagePresenter {
 public:
  // Draws into `window` (of `visual`, depth 24) on `display`; through shared memory when the server offers
  // it and `allowSharedMemory` is set. [main thread]
  X11ImagePresenter(Display* display, Window window, Visual* visual, bool allowSharedMemory = true);
  ~X11ImagePresenter();
  X11ImagePresenter(const X11ImagePresenter&) = delete;
  X11ImagePresenter& operator=(const X11ImagePresenter&) = delete;

  // Puts `areas` (pixels, whole numbers) of `image` at the same place in the window and sends the requests;
  // follows the image when it was replaced or resized since the last put. [main thread]
  void Put(_cairo_surface* image, const std::vector<IRECT>& areas);
  // Takes the server's notice that a shared-memory put is done; returns whether the event was one.
  // [main thread]
  bool HandleEvent(const XEvent& event);
  // Whether the puts go through shared memory (else through the connection). [main thread]
  bool UsesSharedMemory() const { return mShmImage != nullptr; }

  // Whether `visual` (24 bits deep) lays its pixels out as cairo's ARGB32 does. [main thread]
  static bool MatchesImageFormat(Display* display, Visual* visual);

 private:
  void Rebuild(_cairo_surface* image);
  bool CreateSharedImage(int width, int height);
  void DestroyImages();

  Display* mDisplay;
  Window mWindow;
  Visual* mVisual;
  GC mGC;
  bool mShmOffered;
  int mShmCompletion = -1;

  // What the images were built for.
  _cairo_surface* mSource = nullptr;
  unsigned char* mSourceData = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mStride = 0;

  // Shared memory: a copy of the image, which the server reads when it handles the put.
  XImage* mShmImage = nullptr;
  struct SharedSegment;
  SharedSegment* mShm = nullptr;
  bool mShmBusy = false;
  unsigned long mShmPendingSerial = 0;
  // Otherwise: a header over the cairo image itself, which XPutImage copies into the request.
  XImage* mPlainImage = nullptr;
};

}  // namespace iplug::igraphics
