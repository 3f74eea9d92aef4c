/*
 * Connects the cairo drawing context to an X11 window and reads its image back. Opening a window
 * also installs a popup presenter built on it, and closing removes both; PNG export and pixel
 * reads use only the image, not the window.
 */
#include "platform/igraphics/IGraphicsLinux.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "platform/igraphics/X11PopupMenu.h"
#include "platform/igraphics/X11Window.h"

namespace iplug::igraphics {

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale) {}

// Closes here because the base class owns the presenter and would otherwise destroy it after the
// window.
IGraphicsLinux::~IGraphicsLinux() { CloseWindow(); }

X11Window* IGraphicsLinux::OpenWindow(unsigned long parent, bool allowSharedMemory) {
  CloseWindow();
  mWindow = X11Window::Open(*this, parent, allowSharedMemory);
  // On a failed open no presenter is set, so popup menus report dismissal.
  if (mWindow) SetPopupMenuPresenter(std::make_unique<X11PopupMenu>(*mWindow));
  return mWindow.get();
}

void IGraphicsLinux::CloseWindow() {
  if (!mWindow) return;
  SetPopupMenuPresenter(nullptr);
  mWindow.reset();
}

bool IGraphicsLinux::WritePNG(const char* path) const {
  if (!path) return false;
  cairo_surface_flush(GetImageSurface());
  return cairo_surface_write_to_png(GetImageSurface(), path) == CAIRO_STATUS_SUCCESS;
}

IColor IGraphicsLinux::GetPixel(int x, int y) const {
  cairo_surface_t* surface = GetImageSurface();
  cairo_surface_flush(surface);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
      y >= cairo_image_surface_get_height(surface))
    return COLOR_TRANSPARENT;
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  uint32_t pixel;
  std::memcpy(&pixel, row + 4 * x, sizeof pixel);
  const int a = static_cast<int>(pixel >> 24);
  // Also keeps the division below from dividing by zero.
  if (a == 0) return COLOR_TRANSPARENT;
  // ARGB32 holds premultiplied channels in a native-endian word.
  auto straight = [a](uint32_t premultiplied) {
    // Adding half of alpha rounds to nearest: alpha 128 with stored 64 gives (16320 + 64) / 128 =
    // 128.
    return static_cast<int>((premultiplied * 255 + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
  };
  return IColor(a, straight((pixel >> 16) & 0xff), straight((pixel >> 8) & 0xff), straight(pixel & 0xff));
}

}  // namespace iplug::igraphics
