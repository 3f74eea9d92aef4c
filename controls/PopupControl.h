#pragma once
// A drop-down selector: a framed pill-shaped field showing the chosen item's text, a down-pointing glyph at
// its right end and its label to its left. A click opens the control's own menu where the user clicked;
// a choice is shown in the field and handed to onSelect. The chosen index lives in the menu; the control's
// value stays 0. The graphics context owns the control, the control owns its menu. Every operation runs
// on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "controls/ControlBase.h"
#include "platform/igraphics/IPattern.h"
#include "platform/igraphics/IPopupMenu.h"

namespace qf::control {

class PopupControl : public ControlBase {
 public:
  using SelectFunction = std::function<void(int index)>;

  // Takes over `menu` (not null), with `initial` chosen; the field shows that item's text, or nothing when
  // there is no such item.
  PopupControl(const iplug::igraphics::IRECT& bounds, int paramIdx,
               std::unique_ptr<iplug::igraphics::IPopupMenu> menu, unsigned short initial,
               SelectFunction onSelect, const design::Style& style, const std::string& label);
  ~PopupControl() override = default;

  // Every click opens the menu (through the action), whatever the button or modifiers; returns once the
  // menu is closed.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Lays out the label to the left of the field and the value text over it.
  void OnInit() override;
  // After a choice: shows the chosen item's text (when the menu has that item) and calls onSelect with the
  // chosen index; throws std::bad_function_call when onSelect is empty. Either way, and after a dismissal
  // (null menu), the hover glow goes out.
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pSelectedMenu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 protected:
  // Rebuilds the hover glow from the current colours.
  void onStyleChanged() override;

  std::unique_ptr<iplug::igraphics::IPopupMenu> menu;
  SelectFunction onSelect;
  float cornerRadius;
  iplug::igraphics::IPattern hoverPattern{iplug::igraphics::EPatternType::Radial};

 private:
  void openMenu();
};

}  // namespace qf::control
