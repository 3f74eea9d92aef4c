/*
 * Moves a picture between three forms: a window on the X server, a row-by-row array of 0xRRGGBB
 * values, and a PNG file through cairo. The array is the common middle, so a fresh capture and a
 * picture read back from disk can be compared or counted alike. Server and cairo rows carry their
 * own layouts, which is why the copies go pixel by pixel and row by row.
 */
#include "tools/vistrel-host/WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <bit>
#include <memory>
#include <unordered_set>

#include "tools/vistrel-host/HostError.h"

namespace vistrel::host {

namespace {

// The 8 bits a colour mask selects, scaled to 0..255 whatever the mask's width.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no lowest set bit to shift to and would make max 0, a division by zero
  // below.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  // With a 5-bit mask 0xF800, shift is 11 and max is 31: a field of 31 gives 255, and 16 gives 16
  // * 255 / 31 = 131.
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

}  // namespace

int WindowPixels::distinctColours(int limit) const {
  std::unordered_set<std::uint32_t> seen;
  for (std::uint32_t c : rgb) {
    seen.insert(c);
    // Stopping at the limit keeps the set small on a colourful picture; the result then means "at
    // least this many".
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
}

WindowPixels readWindow(Display* display, unsigned long window) {
  XWindowAttributes attributes{};
  // XGetImage needs its rectangle to lie inside the window, so the current size is asked for
  // first.
  if (!XGetWindowAttributes(display, window, &attributes)) throw HostError("cannot read the window's size");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) throw HostError("cannot read the window's pixels (is it on screen?)");
  WindowPixels pixels;
  pixels.width = image->width;
  pixels.height = image->height;
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // XGetPixel deals with the image's byte order and bits per pixel; the masks then sort out
      // the colour order.
      const unsigned long p = XGetPixel(image, x, y);
      pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x] = channel(p, image->red_mask) << 16 |
                                                                   channel(p, image->green_mask) << 8 |
                                                                   channel(p, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return pixels;
}

void writePNG(const WindowPixels& pixels, const std::filesystem::path& path) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height),
                  cairo_surface_destroy);
  // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards so
  // that it notices the change.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < pixels.height; ++y) {
    // The stride counts bytes and may exceed width * 4, so the row's start is found in bytes
    // before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < pixels.width; ++x)
      row[x] = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
  }
  cairo_surface_mark_dirty(surface.get());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw HostError("cannot write " + path.string());
  }
}

WindowPixels readPNG(const std::filesystem::path& path) {
  Surface surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
  // Cairo reports a failed load through the status of the surface it returns, not through a null
  // pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw HostError("cannot read " + path.string());
  WindowPixels pixels;
  pixels.width = cairo_image_surface_get_width(surface.get());
  pixels.height = cairo_image_surface_get_height(surface.get());
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  // Both accepted formats keep a pixel in 32 bits with the colour in the low 24, which the copy
  // below depends on.
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
    throw HostError(path.string() + " is not a colour picture");
  }
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    // The mask drops alpha. ARGB32 is premultiplied, so half-transparent red, 0x80800000, arrives
    // as 0x800000, as if laid over black.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < pixels.width; ++x)
      pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x] = row[x] & 0xFFFFFF;
  }
  return pixels;
}

}  // namespace vistrel::host
