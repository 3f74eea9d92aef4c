#pragma once
// The parts of the editor window that the editor draws itself: the title bar, the logo, the about box and
// the oscilloscope's channel legend. The window's layout binds each to the rectangles and the logo it
// needs and hands it to its control. Theme colours come from the control's own style at every call, so
// a new theme shows at the next redraw. Main thread only, inside the frame's drawing.

#include "controls/CustomDrawControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IRECT.h"
#include "platform/igraphics/ISVG.h"

namespace qf::Vistrel {

// A gradient from the theme's handle fill to white across all but the bar's last 100 units, and the
// product title centred in the left half of titleRect.
void drawTitleBar(control::CustomDrawControl* control, iplug::igraphics::IGraphics& g,
                  const iplug::igraphics::IRECT& titleRect);

// The maker's logo in r; a logo that did not load draws nothing.
void drawLogo(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r,
              const iplug::igraphics::ISVG& logo);

// The about box over r: the logo again at logoRect in the title bar (the box replaces the logo's own
// face), then a white page with the version line, a larger logo, the maker's name and the hint that a
// click closes it.
void drawAboutBox(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r,
                  const iplug::igraphics::ISVG& logo, const iplug::igraphics::IRECT& logoRect);

// A translucent white box with a sample line in each channel's trace colour and its name: the left
// channel in rowL, the right in rowR.
void drawChannelLegend(control::CustomDrawControl* control, iplug::igraphics::IGraphics& g,
                       const iplug::igraphics::IRECT& rowL, const iplug::igraphics::IRECT& rowR);

}  // namespace qf::Vistrel
