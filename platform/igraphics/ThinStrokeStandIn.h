#pragma once
// Stands in for the thin-stroke rasteriser until it is built: the same entry point, never applicable.

#include <cairo.h>

namespace iplug::igraphics {

struct ThinStrokeStyle {
  double width;
  cairo_line_cap_t cap;
  cairo_line_join_t join;
  double miterLimit;
};

inline bool StrokeThinPath(cairo_t*, double, double, double, double, const ThinStrokeStyle&) { return false; }

}  // namespace iplug::igraphics
