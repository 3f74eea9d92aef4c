#pragma once
// The concrete graphics context on Linux: IGraphics drawing into its cairo image, which a presenter shows
// (the offscreen image itself for tests and screenshots; an X11 child window in hosts). The image can be
// written as PNG and read back pixel by pixel.

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

class IGraphicsLinux : public IGraphics {
 public:
  // A context of w × h design units at `scale`, redrawn fps times a second by whoever drives it.
  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);

  // Writes the image as a PNG file; returns whether it was written. [main thread]
  bool WritePNG(const char* path) const;
  // The pixel at (x, y) of the image (pixels, not design units), straight alpha; transparent outside.
  IColor GetPixel(int x, int y) const;

  using IGraphics::GetImageSurface;
};

}  // namespace iplug::igraphics
