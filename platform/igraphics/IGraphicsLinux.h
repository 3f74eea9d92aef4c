#pragma once
// The concrete graphics context on Linux: IGraphics drawing into its cairo image, which a presenter shows:
// the offscreen image itself (tests, screenshots), or an X11 child window in a host's window, which then
// also presents the context's popup menus. The image can be written as PNG and read back pixel by pixel.

#include <memory>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

class X11Window;

class IGraphicsLinux : public IGraphics {
 public:
  // A context of w × h design units at `scale`, redrawn fps times a second by whoever drives it.
  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsLinux() override;

  // Writes the image as a PNG file; returns whether it was written. [main thread]
  bool WritePNG(const char* path) const;
  // The pixel at (x, y) of the image (pixels, not design units), straight alpha; transparent outside.
  IColor GetPixel(int x, int y) const;

  // Shows the context in a new X11 child window of the X11 window `parent` (replacing one it had) and its
  // menus there; returns the window, or null when no display or parent can be reached, and the context
  // stays offscreen. The caller drives the window (X11Window). [main thread]
  X11Window* OpenWindow(unsigned long parent, bool allowSharedMemory = true);
  // Closes the window, if any: the context is offscreen again and shows no more menus. [main thread]
  void CloseWindow();
  // The window, or null while offscreen. [main thread]
  X11Window* GetWindow() const { return mWindow.get(); }

  using IGraphics::GetImageSurface;

 private:
  std::unique_ptr<X11Window> mWindow;
};

}  // namespace iplug::igraphics
