#pragma once
// What a user sees of an X11 window, read back from the server with XGetImage and kept as a PNG
// file: the pictures the demo leaves behind.

#include <cstdint>
#include <filesystem>
#include <vector>

// Xlib's own types, declared here so that no X macro leaks into the files that include this one.
struct _XDisplay;

namespace vistrel::host {

// A window's pixels as 0xRRGGBB, row after row.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;

  // The number of different colours, counted up to `limit`: a blank or single-colour picture shows
  // one or two. [any thread]
  int distinctColours(int limit = 256) const;
};

// Reads the whole window from the server; throws HostError when it cannot. [main thread]
WindowPixels readWindow(_XDisplay* display, unsigned long window);
// Writes the pixels as an opaque PNG; throws HostError when the file cannot be written. [main thread]
void writePNG(const WindowPixels& pixels, const std::filesystem::path& path);
// Reads a PNG written by writePNG (or any other) back; throws HostError when it cannot. [any thread]
WindowPixels readPNG(const std::filesystem::path& path);

}  // namespace vistrel::host
