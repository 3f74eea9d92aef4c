#pragma once
// A rasteriser of our own for thin solid strokes into cairo image surfaces. cairo's general stroker
// costs tens of milliseconds on a dense oscilloscope trace; this one accumulates each piece's exact
// area coverage into a per-thread mask and composites it once. It keeps no state between calls apart
// from that reusable scratch memory.

#include <cairo.h>

namespace iplug::igraphics {

class LinePath;

struct ThinStrokeStyle {
  double width;  // in user units
  cairo_line_cap_t cap;
  cairo_line_join_t join;
  double miterLimit;
};

// Strokes cr's current path in a solid colour (r, g, b, a straight, 0..1; a already includes any
// blend weight) when the fast path applies: image target (ARGB32 or RGB24), uniform scale plus
// translation, OVER operator, antialiasing on, no dash, no clip or one pixel-aligned clip rectangle,
// device width above 0 and at most 2 pixels, butt or square caps, miter or bevel joins. Returns false
// and draws nothing when it does not apply. Leaves the path in place either way. [any thread; the scratch
// memory is per thread]
bool StrokeThinPath(cairo_t* cr, double r, double g, double b, double a, const ThinStrokeStyle& style);

// The same for a path of straight lines given apart from cr, in user units taken to pixels through cr's
// current matrix; cr's own path is not read. It draws what StrokeThinPath draws once cr's path holds the
// same lines. It also returns false when a point is not a number or lies beyond what cairo's fixed
// point holds (2^23 pixels); draw such a path through cr's own. [any thread; the scratch memory is per
// thread]
bool StrokeThinLines(cairo_t* cr, const LinePath& path, double r, double g, double b, double a,
                     const ThinStrokeStyle& style);

}  // namespace iplug::igraphics
