#pragma once
// Shows a popup menu to the user on behalf of IGraphics::CreatePopupMenu. The window system supplies one
// (the X11 window shows a real menu); tests supply one that picks an item. Owned by the graphics context.

#include "platform/igraphics/IPopupMenu.h"
#include "platform/igraphics/IRECT.h"

namespace iplug::igraphics {

class PopupMenuPresenter {
 public:
  virtual ~PopupMenuPresenter() = default;

  // Shows `menu` at `anchor` (design units) and waits until the user chooses or dismisses it; returns the
  // chosen item's index, or a negative number when the menu was dismissed. [main thread]
  virtual int ShowPopupMenu(const IPopupMenu& menu, const IRECT& anchor) = 0;
};

}  // namespace iplug::igraphics
