#pragma once
// A popup menu: a title, a list of items and the index of the item last chosen.
// The control that shows it owns it; IGraphics::CreatePopupMenu presents it and records the choice.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace iplug::igraphics {

class IPopupMenu;
using IPopupFunction = std::function<void(IPopupMenu* pMenu)>;

class IPopupMenu {
 public:
  class Item {
   public:
    // A null text is kept as an empty one.
    explicit Item(const char* text) : mText(text ? text : "") {}
    const char* GetText() const { return mText.c_str(); }

   private:
    std::string mText;
  };

  explicit IPopupMenu(const char* rootTitle = "", std::initializer_list<const char*> items = {},
                      IPopupFunction func = nullptr);

  Item* AddItem(const char* text);
  int NItems() const { return static_cast<int>(mItems.size()); }
  // The item at idx, or null when there is none.
  Item* GetItem(int idx);
  const Item* GetItem(int idx) const;
  const char* GetRootTitle() const { return mRootTitle.c_str(); }

  // -1 until something sets it; may name no item (the menu stores whatever it is given).
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int idx) { mChosenItemIdx = idx; }
  // The chosen item, or null when the chosen index names none.
  Item* GetChosenItem() { return GetItem(mChosenItemIdx); }

  // Run by CreatePopupMenu after a choice, before the control hears of it; may be empty.
  void SetFunction(IPopupFunction func) { mPopupFunc = std::move(func); }
  const IPopupFunction& GetFunction() const { return mPopupFunc; }

 private:
  std::string mRootTitle;
  std::vector<Item> mItems;
  int mChosenItemIdx = -1;
  IPopupFunction mPopupFunc;
};

}  // namespace iplug::igraphics
