/*
 * Builds a menu's item list and looks items up by index, answering null for an index out of range.
 */
#include "platform/igraphics/IPopupMenu.h"

namespace iplug::igraphics {

IPopupMenu::IPopupMenu(const char* rootTitle, std::initializer_list<const char*> items, IPopupFunction func)
    : mRootTitle(rootTitle ? rootTitle : ""), mPopupFunc(std::move(func)) {
  for (const char* text : items) AddItem(text);
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text) {
  mItems.emplace_back(text);
  // The pointer holds only until the next AddItem, which may reallocate the vector.
  return &mItems.back();
}

IPopupMenu::Item* IPopupMenu::GetItem(int idx) { return idx >= 0 && idx < NItems() ? &mItems[idx] : nullptr; }

const IPopupMenu::Item* IPopupMenu::GetItem(int idx) const {
  return idx >= 0 && idx < NItems() ? &mItems[idx] : nullptr;
}

}  // namespace iplug::igraphics
