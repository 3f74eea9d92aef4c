/*
 * Paints the window's hand-drawn parts straight into the graphics context and keeps nothing
 * between calls. A draw callback passes in the rectangles, and fixed offsets from their edges, in
 * design units, place the text, lines and gradient. Where a theme colour is needed the control
 * comes along too, and themeColor reads the colour from its style. Later calls paint over earlier
 * ones, so the order inside a function is the stacking order.
 */
#include "editor/EditorDrawing.h"

#include <string>

#include "core/Vistrel.h"
#include "design/Design.h"

namespace qf::Vistrel {
namespace {

using namespace iplug::igraphics;
using design::ColorRole;
namespace palette = design::palette;

constexpr IText titleText{24.f, palette::blueGrey[900], "Neuropol-Regular", EAlign::Center, EVAlign::Middle};
constexpr IText makerText{22.f, palette::blueGrey[800], "Neuropol-Regular", EAlign::Center, EVAlign::Middle};
constexpr IText legendText = [] {
  IText t = design::text::label;
  t.mAlign = EAlign::Near;
  return t;
}();
// Alpha comes first: 153 / 255 = 0.6, so what lies behind the legend still shows through.
constexpr IColor legendFill{153, 255, 255, 255};

// Where the title bar's gradient ends short of the bar's right end, leaving the logo on plain white.
constexpr float logoMargin = 100.f;

IColor themeColor(const control::CustomDrawControl* control, ColorRole role) {
  return control->getStyle().getColor(role);
}

// The strip across r that is `height` tall and ends at `bottom`.
IRECT band(const IRECT& r, float bottom, float height) { return {r.L, bottom - height, r.R, bottom}; }

}  // namespace

void drawTitleBar(control::CustomDrawControl* control, IGraphics& g, const IRECT& titleRect) {
  const IRECT r = control->GetRECT();
  const float m = r.MH();
  const IPattern gradient = IPattern::CreateLinearGradient(
      r.L, m, r.R - logoMargin, m, {{themeColor(control, ColorRole::handleFill), 0.f}, {COLOR_WHITE, 1.f}});
  g.PathRect(r);
  g.PathFill(gradient, IFillOptions(false, EFillRule::Winding));
  g.DrawText(titleText, "Vistrel", {titleRect.L, titleRect.T, titleRect.L + 416.f, titleRect.B});
}

void drawLogo(IGraphics& g, const IRECT& r, const ISVG& logo) { g.DrawSVG(logo, r); }

void drawAboutBox(IGraphics& g, const IRECT& r, const ISVG& logo, const IRECT& logoRect) {
  g.DrawSVG(logo, logoRect);
  g.FillRect(COLOR_WHITE, r);
  const std::string version = std::string("Vistrel v.") + versionText;
  const float line = design::text::label.mSize;
  g.DrawText(design::text::label, version.c_str(), band(r, r.T + 40.f, line));
  const float cx = r.MW();
  g.DrawSVG(logo, {cx - 45.f, r.T + 125.f, cx + 45.f, r.T + 155.f});
  g.DrawText(makerText, "Quillfern", {r.L, r.T + 160.f, r.R, r.T + 182.f});
  // With its bottom at r.B - 40 + line and a height of line, the band's top edge sits exactly 40
  // units above the box's bottom, whatever the font size.
  g.DrawText(design::text::label, "(click to hide)", band(r, r.B - 40.f + line, line));
}

void drawChannelLegend(control::CustomDrawControl* control, IGraphics& g, const IRECT& rowL,
                       const IRECT& rowR) {
  const IRECT r = control->GetRECT();
  g.FillRect(legendFill, r);
  g.DrawRect(palette::blueGrey[100], r);
  // In a row 80 units wide the sample line takes 0 to 48 and the name 56 to 80, which leaves a gap
  // of 8.
  g.DrawText(legendText, "left", {rowL.R - 24.f, rowL.T, rowL.R, rowL.B});
  g.DrawText(legendText, "right", {rowR.R - 24.f, rowR.T, rowR.R, rowR.B});
  const float mL = rowL.MH();
  const float mR = rowR.MH();
  g.DrawLine(themeColor(control, ColorRole::accentDark), rowL.L, mL, rowL.L + 48.f, mL);
  g.DrawLine(themeColor(control, ColorRole::accent), rowR.L, mR, rowR.L + 48.f, mR);
}

}  // namespace qf::Vistrel
