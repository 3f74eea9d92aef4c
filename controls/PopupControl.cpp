/*
 * Turns a click into a menu in two steps: OnMouseDown only marks the control dirty with its
 * action, and the action that the constructor gives the base calls openMenu. The outcome comes
 * back through OnPopupMenuSelection, which copies the item's text into valueString and passes the
 * index to onSelect. OnInit lays out the label and value, as that takes the graphics context.
 */
#include "controls/PopupControl.h"

#include "platform/igraphics/IGraphics.h"

namespace qf::control {

using namespace iplug::igraphics;
using design::ColorRole;

namespace {

// U+F107, the icon font's down-pointing angle.
constexpr const char* kDropDownGlyph = "\xEF\x84\x87";

const IText& glyphText() {
  static const IText text = [] {
    IText t = design::text::icon;
    t.mAlign = EAlign::Far;
    return t;
  }();
  return text;
}

}  // namespace

PopupControl::PopupControl(const IRECT& bounds, int paramIdx, std::unique_ptr<IPopupMenu> menu_,
                           unsigned short initial, SelectFunction onSelect_, const design::Style& style,
                           const std::string& label)
    : ControlBase(
          bounds, paramIdx, [this](IControl*) { openMenu(); }, style, label),
      menu(std::move(menu_)),
      onSelect(std::move(onSelect_)),
      cornerRadius(widgetBounds.H() * 0.5f) {
  menu->SetChosenItemIdx(initial);
  if (const IPopupMenu::Item* item = menu->GetItem(initial)) valueString = item->GetText();
  // The base's constructor cannot reach this override, so the glow is first built here.
  onStyleChanged();
}

void PopupControl::onStyleChanged() {
  hoverPattern =
      IPattern::CreateRadialGradient(widgetBounds.MW(), widgetBounds.MH(), widgetBounds.W() / 2.f,
                                     {{style.getColor(ColorRole::hoverGlow), 0.2f}, {COLOR_WHITE, 1.f}});
}

void PopupControl::OnInit() {
  layoutLabel(GetUI(), labelString, labelLeft, style.labelGap);
  layoutValue(valueOver, false);
}

void PopupControl::OnMouseDown(float, float, const IMouseMod&) { SetDirty(true); }

void PopupControl::openMenu() {
  IGraphics* g = GetUI();
  if (!g) return;
  float x = 0.f;
  float y = 0.f;
  g->GetMouseDownPoint(x, y);
  g->CreatePopupMenu(*this, *menu, IRECT(x, y, x, y), 0);
}

void PopupControl::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int) {
  if (pSelectedMenu) {
    const int index = pSelectedMenu->GetChosenItemIdx();
    if (const IPopupMenu::Item* item = pSelectedMenu->GetItem(index)) valueString = item->GetText();
    onSelect(index);
  }
  mMouseIsOver = false;
  // Passing true here would run the action and open the menu again.
  SetDirty(false);
}

void PopupControl::Draw(IGraphics& g) {
  g.PathClear();
  g.PathRoundRect(widgetBounds, cornerRadius);
  if (mMouseIsOver) g.PathFill(hoverPattern, IFillOptions(true));
  g.PathStroke(style.getColor(ColorRole::frameLine), style.frameThickness);
  // The inset keeps the right-aligned glyph off the rounded cap: a field 120 wide and 24 high has
  // radius 12, so the glyph's box ends 108 from the left edge.
  const IRECT glyphBounds(widgetBounds.L + cornerRadius, widgetBounds.T, widgetBounds.R - cornerRadius,
                          widgetBounds.B);
  g.DrawText(glyphText(), kDropDownGlyph, glyphBounds);
  drawLabel(g);
  if (style.showValue) drawValue(g);
}

}  // namespace qf::control
