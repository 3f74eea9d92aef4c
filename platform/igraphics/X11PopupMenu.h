#pragma once
// The editor's popup menus in its X11 window: a window of its own at the click point, over everything
// (override-redirect), listing the items with the chosen one marked. ShowPopupMenu runs it modally: the
// pointer (and the keyboard, where it can be had) is grabbed until a click chooses an item, or a click
// outside or Escape dismisses the menu. Meanwhile the editor goes on: its window's events are handled and
// its frames run at the context's rate, so the displays keep moving. A refresh the plug-in has handed to
// the main thread is left for the first frame after the menu, which the host's run loop drives again.
// Owned by the graphics context, on its window's connection.

#include "platform/igraphics/PopupMenuPresenter.h"

namespace iplug::igraphics {

class X11Window;

class X11PopupMenu final : public PopupMenuPresenter {
 public:
  // Menus for the editor in `window`, which outlives this presenter.
  explicit X11PopupMenu(X11Window& window) : mWindow(window) {}

  // Shows `menu` below the top-left corner of `anchor` (design units of the editor's window) and returns
  // the chosen item's index, or -1 when the menu was dismissed or could not be shown. [main thread]
  int ShowPopupMenu(const IPopupMenu& menu, const IRECT& anchor) override;

 private:
  X11Window& mWindow;
};

}  // namespace iplug::igraphics
