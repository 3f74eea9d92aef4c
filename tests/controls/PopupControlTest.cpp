#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/PopupControl.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
namespace theme = design::theme;

// Stands in for the user at the menu: answers each showing with the next index of its script (negative:
// dismissed) and records where the menu was shown.
class ScriptedPresenter : public PopupMenuPresenter {
 public:
  ScriptedPresenter(std::vector<int>& script, std::vector<IRECT>& anchors)
      : mScript(script), mAnchors(anchors) {}
  int ShowPopupMenu(const IPopupMenu&, const IRECT& anchor) override {
    mAnchors.push_back(anchor);
    if (mScript.empty()) return -1;
    const int answer = mScript.front();
    mScript.erase(mScript.begin());
    return answer;
  }

 private:
  std::vector<int>& mScript;
  std::vector<IRECT>& mAnchors;
};

std::unique_ptr<IPopupMenu> ThemesMenu() {
  return std::make_unique<IPopupMenu>("themes",
                                      std::initializer_list<const char*>{"blue", "orange", "green", "pink"});
}

// The editor's selector: a 96 × 16 field with its label 8 units to its left.
const IRECT kField{100, 20, 196, 36};

struct PopupControlTest : ::testing::Test {
  PopupControlTest() : t(220, 120, 2.f) {
    t.g().SetPopupMenuPresenter(std::make_unique<ScriptedPresenter>(script, anchors));
  }
  PopupControl* Make(unsigned short initial, const design::Style& style = makeStyle(theme::blue, 8.f),
                     const IRECT& bounds = kField) {
    return t.attach(new PopupControl(
        bounds, kNoParameter, ThemesMenu(), initial, [this](int i) { chosen.push_back(i); }, style, "theme"));
  }
  // Whether the field, after a frame, looks exactly like a new one built with `initial` and left alone.
  bool ShowsItem(unsigned short initial) {
    WidgetContext reference(220, 120, 2.f);
    reference.attach(new PopupControl(
        kField, kNoParameter, ThemesMenu(), initial, [](int) {}, makeStyle(theme::blue, 8.f), "theme"));
    reference.g().ProcessFrame();
    t.g().ProcessFrame();
    return t.sameAs(reference, kField);
  }

  WidgetContext t;
  std::vector<int> script;
  std::vector<IRECT> anchors;
  std::vector<int> chosen;
};

TEST_F(PopupControlTest, ClickOpensTheMenuWhereClickedAndShowsTheChoice) {
  PopupControl* popup = Make(1);
  script = {2};
  t.click(120, 30);
  EXPECT_EQ(anchors, std::vector<IRECT>{IRECT(120, 30, 120, 30)});
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(popup->GetValue(), 0.0);
  EXPECT_TRUE(ShowsItem(2));
}

TEST_F(PopupControlTest, StartsShowingTheInitialItemOrNothingWhenThereIsNone) {
  Make(3);
  EXPECT_TRUE(ShowsItem(3));
  EXPECT_FALSE(ShowsItem(0));

  WidgetContext other(220, 120, 2.f);
  other.attach(new PopupControl(
      kField, kNoParameter, ThemesMenu(), 7, [](int) {}, makeStyle(theme::blue, 8.f), "theme"));
  other.g().ProcessFrame();
  // Only the frame and the glyph at the right end: nothing in the middle of the field.
  EXPECT_EQ(other.inkIn({110, 22, 170, 34}), 0);
}

TEST_F(PopupControlTest, DismissingKeepsTheTextCallsNothingAndPutsTheGlowOut) {
  Make(1);
  t.g().OnMouseOver(120, 28, IMouseMod());
  script = {-1};
  t.click(120, 28);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(anchors.size(), 1u);
  EXPECT_TRUE(ShowsItem(1));
}

TEST_F(PopupControlTest, EveryChoiceIsReportedEvenTheSameOneOrOneNamingNoItem) {
  Make(1);
  script = {1, 9};
  t.click(150, 28);
  t.click(150, 28);
  EXPECT_EQ(chosen, (std::vector<int>{1, 9}));
  // An index naming no item leaves the text as it was.
  EXPECT_TRUE(ShowsItem(1));
}

TEST_F(PopupControlTest, AnyButtonOrModifierOpensTheMenuButTheLabelTakesNoClicks) {
  PopupControl* popup = Make(0);
  const IRECT drawn = popup->GetRECT();
  EXPECT_LT(drawn.L, kField.L - 8);
  EXPECT_EQ(popup->GetTargetRECT(), kField);
  t.g().ProcessFrame();
  EXPECT_GT(t.inkIn({drawn.L, kField.T, kField.L - 8, kField.B}), 0);

  t.click(kField.L - 20, 28);
  EXPECT_TRUE(anchors.empty());
  t.click(150, 28, IMouseMod(false, true));
  t.click(150, 28, IMouseMod(true, false, true, true, true));
  EXPECT_EQ(anchors.size(), 2u);
}

TEST_F(PopupControlTest, DoubleClickOpensTheMenuAgain) {
  Make(0);
  t.doubleClick(150, 28);
  EXPECT_EQ(anchors.size(), 2u);
}

TEST_F(PopupControlTest, GlowAndFrameFollowTheColourSet) {
  // Strong colours where the blue theme's are close to white; no value text over the glow.
  design::ColorSet colors = theme::blue;
  colors[static_cast<std::size_t>(ColorRole::frameLine)] = COLOR_RED;
  colors[static_cast<std::size_t>(ColorRole::hoverGlow)] = COLOR_GREEN;
  PopupControl* popup = Make(0, makeStyle(theme::blue, 8.f, false));
  const float cx = kField.MW(), cy = kField.MH();

  EXPECT_TRUE(ColorNear(t.frame(cx, cy), COLOR_WHITE, 0));
  t.g().OnMouseOver(cx, cy, IMouseMod());
  EXPECT_TRUE(ColorNear(t.frame(cx, cy), role(theme::blue, ColorRole::hoverGlow), 1));
  EXPECT_TRUE(ColorNear(t.at(cx, kField.T), role(theme::blue, ColorRole::frameLine), 2));

  popup->setColors(colors);
  t.g().OnMouseOver(cx, cy, IMouseMod());
  EXPECT_TRUE(ColorNear(t.frame(cx, cy), COLOR_GREEN, 1));
  EXPECT_TRUE(ColorNear(t.at(cx, kField.T), COLOR_RED, 2));
}

TEST_F(PopupControlTest, EmptySelectionCallbackThrowsWhenAChoiceIsMade) {
  t.attach(
      new PopupControl(kField, kNoParameter, ThemesMenu(), 0, nullptr, makeStyle(theme::blue, 8.f), "theme"));
  script = {-1, 2};
  EXPECT_NO_THROW(t.click(150, 28));
  EXPECT_THROW(t.g().OnMouseDown(150, 28, IMouseMod(true)), std::bad_function_call);
}

}  // namespace
}  // namespace qf::control::test
