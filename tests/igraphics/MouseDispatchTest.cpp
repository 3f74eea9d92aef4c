/*
 * Sends mouse events straight into a graphics context holding two overlapping controls and checks
 * which control hears each one and with what coordinates. Each test builds its own context, calls
 * the handlers in the order a window would, then compares the text log, the hover flag or the
 * dirty flag with what is expected. A press decides who gets the drags and the release that
 * follow, while wheel and hover events go by the pointer's position alone. Hover is ignored until
 * it is switched on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// Two overlapping controls, `bottom` attached before `top`, logging what reaches them.
struct Overlap : TestContext {
  // The rectangles share 40..60 on both axes: 50,50 lies in both, 20,20 only in `bottom`, 80,80
  // only in `top`, and 95,95 in neither. The tests below rely on these points, and on `top` being
  // attached last so that it wins where they overlap.
  Overlap() {
    bottom = Add("bottom", {10, 10, 60, 60});
    top = Add("top", {40, 40, 90, 90});
  }

  // The callback outlives this call, so it holds its own copy of the name. It also holds `this`,
  // so the fixture must stay where it is while events are sent. Coordinates are cut to whole
  // numbers in the log.
  TestControl* Add(const std::string& name, const IRECT& r) {
    auto* c = new TestControl(r);
    c->onMouse = [this, name](TestControl&, const char* event, float x, float y) {
      log.push_back(name + " " + event + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    return static_cast<TestControl*>(g().AttachControl(c));
  }

  TestControl* bottom;
  TestControl* top;
  std::vector<std::string> log;
};

TEST(MouseDispatch, DownGoesToTheTopmostVisibleEnabledControlHoldingThePoint) {
  struct Case {
    const char* setup;
    float x, y;
    const char* expected;
  };
  // A setup string that matches none of the tests in the loop, such as "none", leaves both
  // controls as attached. An empty expectation means that nobody was told.
  const Case cases[] = {
      {"none", 50, 50, "top down 50,50"},
      {"none", 20, 20, "bottom down 20,20"},
      {"none", 95, 95, ""},
      {"hide top", 50, 50, "bottom down 50,50"},
      {"disable top", 50, 50, "bottom down 50,50"},
      {"top ignores mouse", 50, 50, "bottom down 50,50"},
      {"hide bottom", 20, 20, ""},
      // Half-open rectangles: the right and bottom edges are outside.
      {"none", 90, 50, ""},
      {"none", 40, 40, "top down 40,40"},
  };
  for (const Case& k : cases) {
    Overlap o;
    const std::string setup = k.setup;
    if (setup == "hide top") o.top->Hide(true);
    if (setup == "disable top") o.top->SetDisabled(true);
    if (setup == "top ignores mouse") o.top->SetIgnoreMouse(true);
    if (setup == "hide bottom") o.bottom->Hide(true);
    o.g().OnMouseDown(k.x, k.y, {});
    // An empty log becomes an empty string, so a miss can be written in the table like any other
    // result.
    const std::string got = o.log.empty() ? "" : o.log[0];
    EXPECT_EQ(got, k.expected) << setup << " at " << k.x << "," << k.y;
  }
}

TEST(MouseDispatch, OnlyTheTargetRectangleTakesClicks) {
  Overlap o;
  // The second rectangle is the one that takes clicks. The point 5,5 lies in the first only, so it
  // leaves no entry; 15,15 lies in both.
  o.bottom->SetRECTs({0, 0, 100, 100}, {10, 10, 20, 20});
  o.g().OnMouseDown(5, 5, {});
  o.g().OnMouseDown(15, 15, {});
  EXPECT_EQ(o.log, (std::vector<std::string>{"bottom down 15,15"}));
}

TEST(MouseDispatch, DragAndUpGoToThePressedControlWhereverThePointerIs) {
  Overlap o;
  o.g().OnMouseDown(20, 20, {});
  // 70,70 is inside `top` and outside `bottom`, yet `bottom` gets the drag because it took the
  // press. The last two numbers are the movement since the previous event: 20 to 70 is 50, and
  // then 70,70 to 150,5 is 80,-65.
  o.g().OnMouseDrag(70, 70, 50, 50, {});
  o.g().OnMouseDrag(150, 5, 80, -65, {});
  o.g().OnMouseUp(150, 5, {});
  // Released: further drags and ups reach nobody.
  o.g().OnMouseDrag(50, 50, 0, 0, {});
  o.g().OnMouseUp(50, 50, {});
  EXPECT_EQ(o.log, (std::vector<std::string>{"bottom down 20,20", "bottom drag 70,70", "bottom drag 150,5",
                                             "bottom up 150,5"}));
}

TEST(MouseDispatch, DoubleClickIsASecondDownOnlyWhenTheControlAsksForIt) {
  for (bool asSingle : {true, false}) {
    Overlap o;
    int actions = 0;
    o.top->SetActionFunction([&](IControl*) { ++actions; });
    o.top->SetDblAsSingleClick(asSingle);
    o.top->SetValue(0.25);
    o.g().OnMouseDown(50, 50, {});
    o.g().OnMouseUp(50, 50, {});
    // The second press of a double click arrives as this event in place of a down, and is followed
    // by an up of its own, which must reach the same control in both modes.
    o.g().OnMouseDblClick(51, 50, {});
    o.g().OnMouseUp(51, 50, {});
    const char* second = asSingle ? "top down 51,50" : "top dblclick 51,50";
    EXPECT_EQ(o.log, (std::vector<std::string>{"top down 50,50", "top up 50,50", second, "top up 51,50"}));
    // The framework's double click leaves an unbound control's value and runs the action.
    EXPECT_EQ(o.top->GetValue(), 0.25);
    // Taken as a single click, the second press is a plain down, which runs no action in this
    // control; taken as a double click it runs the action once.
    EXPECT_EQ(actions, asSingle ? 0 : 1);
  }
}

TEST(MouseDispatch, TheLastClickPointIsKept) {
  Overlap o;
  // Starting from -1 shows that the call writes its outputs even before any click, when the point
  // is 0.
  float x = -1, y = -1;
  o.g().GetMouseDownPoint(x, y);
  EXPECT_EQ(x, 0.f);
  o.g().OnMouseDown(33.5f, 44.25f, {});
  o.g().OnMouseUp(80, 80, {});
  o.g().OnMouseDown(95, 95, {});  // on no control: still a click
  o.g().GetMouseDownPoint(x, y);
  EXPECT_EQ(x, 95.f);
  EXPECT_EQ(y, 95.f);
  // A double click moves the stored point just as a press does.
  o.g().OnMouseDblClick(12, 13, {});
  o.g().GetMouseDownPoint(x, y);
  EXPECT_EQ(x, 12.f);
  EXPECT_EQ(y, 13.f);
}

TEST(MouseDispatch, MouseOverSetsOnEntryAndClearsOnExitOnlyWhenEnabled) {
  Overlap o;
  // Hover is off in a new context, so this move must not mark the control.
  o.g().OnMouseOver(20, 20, {});
  EXPECT_FALSE(o.bottom->GetMouseIsOver());

  o.g().EnableMouseOver(true);
  o.g().OnMouseOver(20, 20, {});
  EXPECT_TRUE(o.bottom->GetMouseIsOver());
  o.g().OnMouseOver(50, 50, {});  // onto the top control, which covers this point
  EXPECT_FALSE(o.bottom->GetMouseIsOver());
  EXPECT_TRUE(o.top->GetMouseIsOver());
  o.g().OnMouseOver(95, 95, {});  // onto nothing
  EXPECT_FALSE(o.top->GetMouseIsOver());
  o.g().OnMouseOver(80, 80, {});
  EXPECT_TRUE(o.top->GetMouseIsOver());
  o.g().OnMouseOut();  // out of the window
  EXPECT_FALSE(o.top->GetMouseIsOver());
}

TEST(MouseDispatch, EnteringAndLeavingRedrawsTheControl) {
  Overlap o;
  o.g().EnableMouseOver(true);
  // Drawing a frame clears the dirty marks left by attaching the controls, so what is seen
  // afterwards comes from the hover change alone.
  o.g().ProcessFrame();
  o.g().OnMouseOver(20, 20, {});
  EXPECT_TRUE(o.bottom->IsDirty());
  o.g().ProcessFrame();
  o.g().OnMouseOver(21, 21, {});  // moving within it changes nothing
  EXPECT_FALSE(o.bottom->IsDirty());
  o.g().OnMouseOut();
  EXPECT_TRUE(o.bottom->IsDirty());
}

TEST(MouseDispatch, WheelGoesToTheControlUnderThePointer) {
  Overlap o;
  // No up follows, so `bottom` is still pressed when the wheel turns. The wheel ignores that and
  // goes to `top`, which covers 50,50; at 95,95 there is nobody to tell.
  o.g().OnMouseDown(20, 20, {});
  o.g().OnMouseWheel(50, 50, {}, 1.f);
  o.g().OnMouseWheel(95, 95, {}, 1.f);
  EXPECT_EQ(o.log, (std::vector<std::string>{"bottom down 20,20", "top wheel 50,50"}));
}

}  // namespace
}  // namespace iplug::igraphics::test
