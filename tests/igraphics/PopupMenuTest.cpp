/*
 * Opens popup menus with a presenter that answers at once and checks what the control, the menu
 * and the caller learn. A press makes the control run its action, the action asks the context for
 * a menu, the context asks the presenter for an index, and the control hears the outcome before
 * the request returns. Presenter and control each write a log, and the order of entries is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// Answers every menu with a fixed index and remembers what it was shown.
struct ScriptedPresenter : PopupMenuPresenter {
  // The presenter is handed over to the context, so it writes to a list owned by the test, which
  // can still be read afterwards.
  explicit ScriptedPresenter(int answer, std::vector<std::string>& shown) : mAnswer(answer), mShown(shown) {}
  int ShowPopupMenu(const IPopupMenu& menu, const IRECT& anchor) override {
    // The entry reads like "themes at 20,25: blue orange", with the anchor cut to whole numbers.
    std::string s = std::string(menu.GetRootTitle()) + " at " + std::to_string(int(anchor.L)) + "," +
                    std::to_string(int(anchor.T)) + ":";
    for (int i = 0; i < menu.NItems(); ++i) s += std::string(" ") + menu.GetItem(i)->GetText();
    mShown.push_back(s);
    return mAnswer;
  }
  int mAnswer;
  std::vector<std::string>& mShown;
};

// Opens its menu from its action, as a selector does, and records the outcome.
struct Selector : TestControl {
  explicit Selector(IPopupMenu& menu) : TestControl({10, 10, 50, 30}), mMenu(menu) {
    SetActionFunction([this](IControl*) {
      float x, y;
      GetUI()->GetMouseDownPoint(x, y);
      // The anchor is a rectangle of no size at the point of the click.
      GetUI()->CreatePopupMenu(*this, mMenu, IRECT(x, y, x, y));
      log.push_back("returned");
    });
  }
  // Passing true makes SetDirty run the action, and that is what opens the menu.
  void OnMouseDown(float, float, const IMouseMod&) override { SetDirty(true); }
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override {
    // A null menu means that nothing was chosen. Otherwise the choice is read from the menu, and
    // the index passed in says which of the control's values it is for.
    log.push_back(menu ? "chose " + std::to_string(menu->GetChosenItemIdx()) + " of value " +
                             std::to_string(valIdx)
                       : "dismissed");
  }
  IPopupMenu& mMenu;
  std::vector<std::string> log;
};

TEST(PopupMenu, AChoiceReachesTheControlBeforeCreatePopupMenuReturns) {
  TestContext t;
  std::vector<std::string> shown;
  t.g().SetPopupMenuPresenter(std::make_unique<ScriptedPresenter>(2, shown));
  int functionRuns = 0;
  // Items count from 0, so the answer 2 is "green". The menu's own function runs once, and by then
  // the choice is already stored.
  IPopupMenu menu("themes", {"blue", "orange", "green", "pink"}, [&](IPopupMenu* m) {
    ++functionRuns;
    EXPECT_EQ(m->GetChosenItemIdx(), 2);
  });
  auto* selector = static_cast<Selector*>(t.g().AttachControl(new Selector(menu)));
  t.g().OnMouseDown(20, 25, {});
  EXPECT_EQ(shown, (std::vector<std::string>{"themes at 20,25: blue orange green pink"}));
  EXPECT_EQ(selector->log, (std::vector<std::string>{"chose 2 of value 0", "returned"}));
  EXPECT_EQ(menu.GetChosenItemIdx(), 2);
  EXPECT_STREQ(menu.GetChosenItem()->GetText(), "green");
  EXPECT_EQ(functionRuns, 1);
}

TEST(PopupMenu, DismissalOrNoPresenterReportsNoMenuAndKeepsTheChoice) {
  for (bool withPresenter : {true, false}) {
    TestContext t;
    std::vector<std::string> shown;
    // An answer of -1 is a dismissal, and having no presenter at all must look the same to the
    // control.
    if (withPresenter) t.g().SetPopupMenuPresenter(std::make_unique<ScriptedPresenter>(-1, shown));
    IPopupMenu menu("scales", {"70 %", "100 %"});
    menu.SetChosenItemIdx(1);
    Selector selector(menu);
    // The control is not attached here; the context reports to whichever control it is given.
    EXPECT_EQ(t.g().CreatePopupMenu(selector, menu, {}), nullptr);
    EXPECT_EQ(selector.log, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(menu.GetChosenItemIdx(), 1);
  }
}

TEST(PopupMenu, ItemsAreLookedUpSafely) {
  // A null text becomes an item with an empty text and still counts.
  IPopupMenu menu("t", {"a", nullptr});
  EXPECT_EQ(menu.NItems(), 2);
  EXPECT_STREQ(menu.GetItem(1)->GetText(), "");
  EXPECT_EQ(menu.GetItem(2), nullptr);
  EXPECT_EQ(menu.GetItem(-1), nullptr);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_EQ(menu.GetChosenItem(), nullptr);
  // The index is stored unchecked, so 7 is kept although only 0 and 1 exist. The range is checked
  // when the item is fetched, which then gives null.
  menu.SetChosenItemIdx(7);
  EXPECT_EQ(menu.GetChosenItemIdx(), 7);
  EXPECT_EQ(menu.GetChosenItem(), nullptr);
}

}  // namespace
}  // namespace iplug::igraphics::test
